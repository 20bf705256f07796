/*
 * Works out where fields print and in which order boxes are read. Records become rectangles keyed
 * by schema field; boxes become indexes into the caller's list, grouped into lines.
 */
#include "formatting/FieldBoxes.h"

#include "formatting/FormattingRecord.h"
#include "platform/LineFile.h"

#include <algorithm>
#include <numeric>

QHash<QByteArray, QRect> readFieldBoxes(const QString& layoutPath, const DocumentSchema& schema)
{
    QHash<QByteArray, QRect> boxes;
    platform::LineReader in;
    if (!in.open(layoutPath))
        return boxes;
    TRekordKalibracji record;
    QByteArray line;
    while (in.readLine(line)) {
        if (!line.contains('>'))
            continue;
        vFunParsujRekordKalibracji(line, record);
        // QRect's corner points are inclusive, so a record from 10 to 30 covers 10 to 29, a width
        // of 20.
        const QRect box(QPoint(record.X1, record.Y1), QPoint(record.X2 - 1, record.Y2 - 1));
        QByteArray name = record.Nazwa;
        const FieldSpec* field = schema.field(name);
        // The full name is tried first. The shortened one counts only for a memo, so a stray
        // suffix on another kind of field is ignored.
        if (!field && name.size() > 1) {
            name.chop(1);
            field = schema.field(name);
            if (!field || field->kind != FieldKind::Memo)
                continue;
        }
        if (!field)
            continue;
        QRect& at = boxes[name];
        at = at.isNull() ? box : at.united(box);
    }
    return boxes;
}

int formattingTypeOfEntry(int entry)
{
    const QByteArray form = DocumentTable::schema(entry).formName;
    // The first type with the same form name wins; -1 means none has it.
    for (int type = 0; type < kLiczbaTypowKalibracji; ++type)
        if (layoutTypeForm(type).toLatin1() == form)
            return type;
    return -1;
}

QList<int> readingOrder(const QList<QRect>& boxes)
{
    QList<int> byTop(boxes.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::stable_sort(byTop.begin(), byTop.end(), [&](int a, int b) {
        return boxes[a].top() != boxes[b].top() ? boxes[a].top() < boxes[b].top() : boxes[a].left() < boxes[b].left();
    });
    QList<int> order;
    QList<bool> taken(boxes.size(), false);
    for (int first : byTop) {
        if (taken[first])
            continue;
        const QRect& lead = boxes[first];
        QList<int> line;
        for (int i : byTop) {
            // With a first box from 100 to 120, a middle at 118 joins its line and one at 121
            // waits for a later line.
            const int middle = boxes[i].center().y();
            if (!taken[i] && middle >= lead.top() && middle <= lead.bottom()) {
                line.append(i);
                taken[i] = true;
            }
        }
        std::stable_sort(line.begin(), line.end(), [&](int a, int b) { return boxes[a].left() < boxes[b].left(); });
        order += line;
    }
    return order;
}
