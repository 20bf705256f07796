#include "ui/EditorWindow.h"

#include "editors/FieldLabels.h"
#include "editors/SchoolTemplate.h"
#include "formatting/FieldBoxes.h"
#include "formatting/FormattingRecord.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"
#include "printing/FitReport.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"
#include "program/Settings.h"
#include "rendering/FitCheck.h"
#include "rendering/PageRenderer.h"
#include "rendering/PageSurface.h"
#include "rendering/RenderOptions.h"
#include "records/CurrentRecord.h"
#include "records/StudentList.h"
#include "ui/MemoEdit.h"
#include "ui/TextGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTabWidget>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <mutex>
#include <vector>

namespace {

// What differs between the eleven editors, one row each, by document-table entry.
struct EditorSetup {
    EditorWindow::Kind kind;
    const char* pictures[2]; // blanks in "grafika", one per page
    QSize pictureSizes[2];   // their size on screen, also when a picture cannot be read
    const char* loadButton;  // object name of the load button, or nullptr
    const char16_t* loadText;
    const char* fontButton;
    const char* okButton;
    const char* cancelButton;
    int columns; // grade pages: columns the page can load into
};

constexpr QSize kSheet(717, 1200);

const EditorSetup& setupOf(int entry)
{
    using K = EditorWindow::Kind;
    static const EditorSetup title1{K::TitlePage,        {"blankiet_arkusz_str1.jpg"}, {kSheet}, "WczytajSzablonButton",
                                    u"Wczytaj szablon arkusza", "CzcionkaBitBtn", "OKButton", "BitBtn1", 0};
    static const EditorSetup title1b{K::TitlePage,        {"blankiet_arkusz_str1b.jpg"}, {kSheet}, "WczytajSzablonButton",
                                     u"Wczytaj szablon arkusza", "CzcionkaBitBtn", "OKButton", "BitBtn1", 0};
    auto grade = [](const char* picture, int columns) {
        return EditorSetup{K::GradePage,
                           {picture},
                           {kSheet},
                           "WczytajDaneZSwiadectwaButton",
                           columns == 2 ? u"Wczytaj dane do wybranej kolumny" : u"Wczytaj dane z świadectwa",
                           "CzcionkaBitBtn",
                           "OKButton",
                           "AnulujButton",
                           columns};
    };
    auto practice = [](const char* picture) {
        return EditorSetup{K::PracticePage, {picture}, {kSheet}, nullptr, nullptr, "CzcionkaBitBtn",
                           "OKButton",     "AnulujButton", 0};
    };
    static const EditorSetup table[DocumentTable::Count] = {
        {K::Certificate,
         {"blankiet_koniec_str1.jpg", "blankiet_koniec_str2.jpg"},
         {QSize(717, 1053), QSize(717, 1200)},
         "DaneSzkolyBitBtn",
         u"Wczytaj szablon danych szkoły",
         "BitBtn1",
         "OKBitBtn",
         "AnulujBitBtn",
         0},
        title1,
        grade("blankiet_arkusz_str2.jpg", 2),
        grade("blankiet_arkusz_str3.jpg", 2),
        grade("blankiet_arkusz_str4.jpg", 2),
        grade("blankiet_arkusz_str5.jpg", 2),
        practice("blankiet_arkusz_str6.jpg"),
        title1b,
        grade("blankiet_arkusz_str2b.jpg", 1),
        grade("blankiet_arkusz_str3b.jpg", 2),
        practice("blankiet_arkusz_str6b.jpg"),
    };
    return table[entry];
}

// The picture of a blank page with the fields laid over it.
class BlankPage : public QWidget {
public:
    explicit BlankPage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void setPicture(const QImage& picture)
    {
        m_picture = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        // Paper where the picture does not cover, or shows through.
        const QRegion paper = m_picture.hasAlphaChannel() ? QRegion(event->rect())
                                                          : QRegion(event->rect()).subtracted(m_picture.rect());
        for (const QRect& r : paper)
            p.fillRect(r, Qt::white);
        const QRect part = event->rect() & m_picture.rect();
        if (!part.isEmpty())
            p.drawImage(part.topLeft(), m_picture, part);
    }

private:
    QImage m_picture;
};

// An editable combo box whose list and completer are made when first needed. QComboBox makes
// the popup, its list view and scroll bars at once when it becomes editable, and again at every
// change of font, and gives its line edit a completer of its own; for thirty grade fields that
// was most of opening the certificate editor. Given its line edit directly, the combo box makes
// the list when it first drops down; the line edit holds the window's stand-in (which completes
// nothing) until the field first takes the focus or a key, and then gets the completer that
// QComboBox would have made: case-insensitive completion inline, from the list.
class FieldComboBox : public QComboBox {
public:
    FieldComboBox(QCompleter* standIn, QWidget* parent) : QComboBox(parent)
    {
        auto* edit = new QLineEdit(this);
        edit->setPalette(palette());
        edit->setCompleter(standIn);
        edit->installEventFilter(this);
        setLineEdit(edit);
    }

    void showPopup() override
    {
        if (!m_listReady) {
            m_listReady = true;
            // What setEditable() gives a list in a style that drops it down as a menu.
            QStyleOptionComboBox option;
            initStyleOption(&option);
            if (style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this))
                view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
        QComboBox::showPopup();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == lineEdit() && isInput(event->type()))
            makeCompleter();
        return QComboBox::eventFilter(watched, event);
    }

protected:
    // As QComboBox paints, with one palette object for all fields of the same colours. The style
    // keeps the drawn frame and button by size, state and the palette's identity; every field
    // has a palette of its own, so each drew its button afresh, in every window.
    void paintEvent(QPaintEvent*) override
    {
        static QPalette shared;
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        if (option.palette == shared && option.palette.resolveMask() == shared.resolveMask())
            option.palette = shared;
        else
            shared = option.palette;
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

    bool event(QEvent* event) override
    {
        if (isInput(event->type()))
            makeCompleter();
        return QComboBox::event(event);
    }

    void changeEvent(QEvent* event) override
    {
        // A list made later takes the font the combo box has then.
        if (event->type() == QEvent::FontChange && !findChild<QAbstractItemView*>()) {
            QWidget::changeEvent(event);
            return;
        }
        QComboBox::changeEvent(event);
    }

private:
    static bool isInput(QEvent::Type type)
    {
        return type == QEvent::FocusIn || type == QEvent::KeyPress || type == QEvent::InputMethod;
    }

    void makeCompleter()
    {
        if (m_completerReady)
            return;
        m_completerReady = true;
        auto* completer = new QCompleter(model(), lineEdit());
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::InlineCompletion);
        completer->setCompletionColumn(modelColumn());
        setCompleter(completer);
    }

    bool m_listReady = false;
    bool m_completerReady = false;
};

QString decoded(const QByteArray& bytes) { return platform::fromCp1250(bytes); }

// When and how large the file was last written; null for a file that is not there.
QString fileStamp(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified().toString(Qt::ISODateWithMs) + u'/' + QString::number(info.size())
                         : QString();
}

// The blanks decoded so far, by path, with the stamp of the file they came from: every editor
// window of a blank shows the same picture, decoded once while its file stays as it was. The
// decoding threads add to them.
struct KnownBlank {
    QString stamp;
    QImage picture;
};

class KnownBlanks {
public:
    static KnownBlanks& instance()
    {
        static KnownBlanks blanks;
        return blanks;
    }
    // The picture of that file as it is now, or a null picture.
    QImage picture(const QString& path, const QString& stamp)
    {
        std::lock_guard lock(m_mutex);
        const auto known = m_blanks.constFind(path);
        return known != m_blanks.cend() && !stamp.isNull() && known->stamp == stamp ? known->picture : QImage();
    }
    void remember(const QString& path, const QString& stamp, const QImage& picture)
    {
        if (stamp.isNull() || picture.isNull())
            return;
        std::lock_guard lock(m_mutex);
        m_blanks.insert(path, KnownBlank{stamp, picture});
    }

private:
    std::mutex m_mutex;
    QHash<QString, KnownBlank> m_blanks;
};

// Fields stand out from the paper a little, so that a secretary sees where to type. Given to a
// page, it reaches every field on it; the page draws its picture without it.
void paintAsField(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Active, QPalette::Base, QColor(255, 255, 214, 200));
    pal.setColor(QPalette::Inactive, QPalette::Base, QColor(255, 255, 214, 200));
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(228, 228, 228, 200));
    w->setPalette(pal);
}

} // namespace

struct EditorWindow::Field {
    int index = 0; // in the schema's field order
    const FieldSpec* spec = nullptr;
    QWidget* widget = nullptr;
    QLineEdit* line = nullptr; // edits, and the edit part of combo boxes
    QComboBox* combo = nullptr;
    MemoEdit* memo = nullptr;
    int page = 1;
    QRect box; // page units; null when the layout has no record of the field
    QFrame* cutFrame = nullptr; // the red frame of a text that would be cut, made when first needed
    QString cut;                // what would be cut, as the tooltip says it; empty when it fits
};

EditorWindow::EditorWindow(int entry, CurrentRecord& record, StudentList& list, QWidget* parent)
    : QDialog(parent), m_entry(entry), m_kind(setupOf(entry).kind), m_record(record), m_list(list)
{
    const DocumentSchema& schema = DocumentTable::schema(entry);
    setObjectName(QString::fromLatin1(schema.formName));
    setWindowTitle(schema.windowCaption);
    setModal(true);
    if (m_kind != Kind::Certificate) // the grade-sheet windows have no close box
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    checkFitAhead();
    buildPages();
    buildFields();
    buildButtons();
    receivePictureSizes();
    placeFields();
}

struct EditorWindow::FitInputs {
    Document document;
    bool crossOut = false;
    bool noDots = false;
    std::array<double, 2> mmPerUnit{};
    QString layoutStamp; // null for a file that is not there

    RenderOptions options() const
    {
        // Measured as the page draws it, under the options the print would use.
        RenderOptions options;
        options.WykreskujPuste = crossOut;
        options.PrintNoDots = noDots;
        return options;
    }
    // The page measures the same.
    bool sameProblems(const FitInputs& other) const
    {
        return !layoutStamp.isNull() && layoutStamp == other.layoutStamp && crossOut == other.crossOut
            && noDots == other.noDots && document == other.document;
    }
};

struct EditorWindow::FitAhead {
    FitInputs inputs;
    std::future<std::optional<QList<FitProblem>>> problems;
    // Nothing of a closed window's check goes on after it.
    ~FitAhead()
    {
        if (problems.valid())
            problems.wait();
    }
};

EditorWindow::~EditorWindow()
{
    tellWhetherOtherPagesAreWanted(false);
    qDeleteAll(m_fields);
}

Document& EditorWindow::document() const { return m_record.document(m_entry); }

void EditorWindow::buildPages()
{
    const EditorSetup& setup = setupOf(m_entry);
    const int pageCount = m_kind == Kind::Certificate ? 2 : 1;
    struct Blank {
        QString path;
        QString stamp; // of the file as it is now
        QImage known;  // decoded before, from the file as it is now
        std::promise<DecodedBlank> decoded;
    };
    std::vector<Blank> blanks(pageCount);
    bool toDecode = false;
    for (int page = 0; page < pageCount; ++page) {
        Blank& blank = blanks[page];
        blank.path = dataFolder().pictures() + u'/' + QLatin1String(setup.pictures[page]);
        blank.stamp = fileStamp(blank.path);
        blank.known = KnownBlanks::instance().picture(blank.path, blank.stamp);
        toDecode = toDecode || blank.known.isNull();
        m_picturesDecoded.push_back(blank.decoded.get_future());
        m_pictureReceived << false;
    }
    // Blanks not decoded before are decoded on a thread of their own while the window is made
    // and shown: their headers first, which give the pages their size, then the page the window
    // opens on, then, once the window has shown it, the other, which is not waited for until
    // its tab is chosen.
    std::promise<QList<QSize>> sizes;
    m_sizesDecoded = sizes.get_future();
    auto decode = [blanks = std::move(blanks), sizes = std::move(sizes), opening = pageCount - 1,
                   others = m_otherPagesWanted.get_future().share()]() mutable {
        // One reader a blank: the one that read the header decodes the picture.
        std::vector<std::unique_ptr<QImageReader>> readers;
        QList<QSize> found;
        for (const Blank& blank : blanks) {
            readers.push_back(blank.known.isNull() ? std::make_unique<QImageReader>(blank.path) : nullptr);
            found << (readers.back() ? readers.back()->size() : blank.known.size());
        }
        sizes.set_value(found);
        for (int i = 0; i < int(blanks.size()); ++i) {
            const int page = (opening + i) % int(blanks.size());
            Blank& blank = blanks[page];
            DecodedBlank result{blank.path, blank.known, QString()};
            if (QImageReader* reader = readers[page].get()) {
                // The other pages wait until the window has shown, and are left when it closes first.
                if (i > 0 && !others.get())
                    return;
                result.picture = reader->read();
                if (result.picture.isNull())
                    result.error = reader->errorString();
                KnownBlanks::instance().remember(blank.path, blank.stamp, result.picture);
            }
            blank.decoded.set_value(result);
        }
    };
    if (toDecode)
        m_decoding = std::async(std::launch::async, std::move(decode));
    else
        decode();
    for (int page = 0; page < pageCount; ++page) {
        auto* area = new QScrollArea;
        area->setObjectName(u"ScrollBox"_qs + QString::number(page + 1));
        area->setWidgetResizable(false);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto* sheet = new BlankPage(area);
        sheet->setObjectName(u"Strona"_qs + QString::number(page + 1));
        paintAsField(sheet); // for the fields on it, made after, which take its palette
        area->setWidget(sheet);
        m_areas << area;
        m_pageWidgets << sheet;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    if (m_kind == Kind::Certificate) {
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(u"PageControl"_qs);
        m_tabs->addTab(m_areas[0], u"Strona 1"_qs);
        m_tabs->addTab(m_areas[1], u"Strona2"_qs);
        // The window opens on page 2; chosen before the first showing, page 1's fields are not
        // shown, polished and hidden again on the way.
        m_tabs->setCurrentIndex(1);
        connect(m_tabs, &QTabWidget::currentChanged, this, &EditorWindow::receivePicture);
        layout->addWidget(m_tabs, 1);
    } else {
        layout->addWidget(m_areas[0], 1);
    }
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
}

void EditorWindow::receivePictureSizes()
{
    const EditorSetup& setup = setupOf(m_entry);
    const QList<QSize> sizes = m_sizesDecoded.get();
    for (int page = 0; page < sizes.size(); ++page) {
        m_pictureSizes << (sizes[page].isValid() ? sizes[page] : setup.pictureSizes[page]);
        m_pageWidgets[page]->resize(m_pictureSizes[page]);
    }
}

void EditorWindow::tellWhetherOtherPagesAreWanted(bool wanted)
{
    if (m_otherPagesTold)
        return;
    m_otherPagesTold = true;
    m_otherPagesWanted.set_value(wanted);
}

void EditorWindow::receivePicture(int page)
{
    if (page < 0 || page >= m_pictureReceived.size() || m_pictureReceived[page])
        return;
    m_pictureReceived[page] = true;
    // The window is showing a page: the others may take the processor now (the thread decodes
    // the opening page first either way).
    tellWhetherOtherPagesAreWanted(true);
    const DecodedBlank blank = m_picturesDecoded[page].get();
    QImage picture = blank.picture;
    if (picture.isNull()) {
        const QString problem =
            u"Nie można wczytać obrazu blankietu: "_qs + blank.path + u" ("_qs + blank.error + u")"_qs;
        vFunZapiszLog(problem);
        m_statusBar->showMessage(problem);
        picture = QImage(m_pictureSizes[page], QImage::Format_RGB32);
        picture.fill(Qt::white);
    }
    static_cast<BlankPage*>(m_pageWidgets[page])->setPicture(picture);
}

void EditorWindow::buildFields()
{
    const DocumentSchema& schema = DocumentTable::schema(m_entry);
    for (int i = 0; i < schema.fields.size(); ++i) {
        const FieldSpec& spec = schema.fields[i];
        auto* f = new Field;
        f->index = i;
        f->spec = &spec;
        f->page = spec.name.contains("_STR2_") ? 2 : 1;
        QWidget* parent = m_pageWidgets.value(f->page - 1, m_pageWidgets.first());
        switch (spec.kind) {
        case FieldKind::ComboBox: {
            if (!m_completerStandIn) {
                m_completerStandIn = new QCompleter(this);
                m_completerStandIn->setCompletionMode(QCompleter::InlineCompletion);
            }
            f->combo = new FieldComboBox(m_completerStandIn, parent);
            f->combo->setInsertPolicy(QComboBox::NoInsert);
            f->combo->addItems(spec.suggestions);
            f->combo->setFrame(false);
            f->line = f->combo->lineEdit();
            f->widget = f->combo;
            connect(f->combo, &QComboBox::editTextChanged, this, [this, f] { storeField(*f); });
            break;
        }
        case FieldKind::Memo:
            f->memo = new MemoEdit(spec.memoLines, parent);
            f->memo->setFrameShape(QFrame::NoFrame);
            f->memo->document()->setDocumentMargin(1);
            f->widget = f->memo;
            connect(f->memo, &MemoEdit::linesEdited, this, [this, f] { storeField(*f); });
            connect(f->memo, &MemoEdit::cutAnnounced, m_statusBar, [this](const QString& m) {
                m_statusBar->showMessage(m);
            });
            break;
        default:
            f->line = new QLineEdit(parent);
            f->line->setFrame(false);
            f->widget = f->line;
            connect(f->line, &QLineEdit::textChanged, this, [this, f] { storeField(*f); });
            break;
        }
        if (f->line) // its length limit is set with its value, at every showing
            f->line->setValidator(new Cp1250Validator(f->line));
        f->widget->setObjectName(QString::fromLatin1(spec.name));
        f->widget->setAccessibleName(fieldDescription(schema, spec.name));
        f->widget->setAccessibleDescription(QString::fromLatin1(spec.name));
        if (spec.editing == Editing::Locked)
            f->widget->setEnabled(false);
        else if (spec.editing == Editing::ReadOnly && f->line)
            f->line->setReadOnly(true);
        m_fields << f;
        m_byName.insert(spec.name, f);
    }
}

void EditorWindow::buildButtons()
{
    const EditorSetup& setup = setupOf(m_entry);
    auto* bar = new QHBoxLayout;
    auto addButton = [&](const char* name, const QString& text, void (EditorWindow::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        m_buttons << b;
        return b;
    };
    if (m_kind == Kind::GradePage) {
        if (setup.columns == 2) {
            m_column = new QComboBox(this);
            m_column->setObjectName(u"KolumnaComboBox"_qs);
            m_column->addItems({u"kol. 1"_qs, u"kol. 2"_qs});
            m_column->setAccessibleName(u"Kolumna"_qs);
            bar->addWidget(m_column);
        }
        m_names = new QCheckBox(u"Wczytaj nazwy przedmiotów"_qs, this);
        m_names->setObjectName(u"NazwyCheckBox"_qs);
        bar->addWidget(m_names);
    }
    if (setup.loadButton)
        addButton(setup.loadButton, QString::fromUtf16(setup.loadText),
                  m_kind == Kind::GradePage ? &EditorWindow::WczytajDaneZSwiadectwaButtonClick
                                            : &EditorWindow::DaneSzkolyClick);
    if (m_kind == Kind::GradePage)
        addButton("WyczyscDaneButton", u"Wyczyść arkusz"_qs, &EditorWindow::vFunWyczyscDane);
    bar->addStretch();
    m_font = addButton(setup.fontButton, u"Ustawienia czcionki"_qs, &EditorWindow::CzcionkaClick);
    m_font->setEnabled(false);
    QPushButton* ok = addButton(setup.okButton, u"OK"_qs, &EditorWindow::OKButtonClick);
    addButton(setup.cancelButton, u"Anuluj"_qs, &EditorWindow::AnulujButtonClick);
    ok->setDefault(false);

    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addLayout(bar);
    layout->addWidget(m_statusBar);
}

void EditorWindow::setFontSettingsOpener(std::function<void(int type)> opener)
{
    m_fontOpener = std::move(opener);
    m_font->setEnabled(bool(m_fontOpener));
}

QWidget* EditorWindow::field(QByteArrayView name) const
{
    Field* f = m_byName.value(name.toByteArray());
    return f ? f->widget : nullptr;
}

QPushButton* EditorWindow::button(const char* objectName) const
{
    for (QPushButton* b : m_buttons)
        if (b->objectName() == QLatin1String(objectName))
            return b;
    return nullptr;
}

QRect EditorWindow::fieldRect(QByteArrayView name) const
{
    Field* f = m_byName.value(name.toByteArray());
    return f ? f->widget->geometry() : QRect();
}

void EditorWindow::placeFields()
{
    // Laid out again only when the layout has changed since the last showing.
    const QString layout = strFunPlikKalibracji(formattingTypeOfEntry(m_entry));
    const QString stamp = fileStamp(layout);
    if (!m_layoutStamp.isNull() && stamp == m_layoutStamp)
        return;
    m_layoutStamp = stamp.isNull() ? u""_qs : stamp;
    const QHash<QByteArray, QRect> boxes = readFieldBoxes(layout, DocumentTable::schema(m_entry));
    QList<int> below(m_pageWidgets.size(), 0); // fields without a record, stacked under the picture
    for (Field* f : std::as_const(m_fields)) {
        const QSize picture = m_pictureSizes.value(f->page - 1, m_pictureSizes.first());
        const double sx = picture.width() / double(kPageWidth), sy = picture.height() / double(kPageHeight);
        f->box = boxes.value(f->spec->name);
        QRect r;
        if (f->box.isNull()) {
            r = QRect(4, picture.height() + 4 + below[f->page - 1] * 22, 360, 20);
            ++below[f->page - 1];
        } else {
            r = QRectF(f->box.left() * sx, f->box.top() * sy, (f->box.width()) * sx, (f->box.height()) * sy)
                    .toAlignedRect();
            // A one-letter field is narrower than a letter and its caret.
            if (r.width() < 12)
                r.adjust(-(12 - r.width()) / 2, 0, (13 - r.width()) / 2, 0);
            if (r.height() < 14)
                r.adjust(0, -(14 - r.height()) / 2, 0, (15 - r.height()) / 2);
        }
        const int lines = f->memo ? qMax(1, f->spec->memoLines) : 1;
        QFont font = f->widget->font();
        font.setPixelSize(qBound(8, int(r.height() / lines * 0.72 + 0.5), 14));
        f->widget->setFont(font);
        f->widget->setGeometry(r);
    }
    for (int page = 0; page < m_pageWidgets.size(); ++page)
        m_pageWidgets[page]->resize(m_pictureSizes[page].width(),
                                    m_pictureSizes[page].height() + (below[page] ? below[page] * 22 + 8 : 0));
    setTabOrderByPage();
}

void EditorWindow::setTabOrderByPage()
{
    QWidget* previous = nullptr;
    auto chain = [&previous](QWidget* w) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    };
    for (int page = 1; page <= m_pageWidgets.size(); ++page) {
        QList<Field*> placed, unplaced;
        QList<QRect> boxes;
        for (Field* f : std::as_const(m_fields)) {
            if (f->page != page)
                continue;
            if (f->box.isNull()) {
                unplaced << f;
            } else {
                placed << f;
                boxes << f->box;
            }
        }
        for (int i : readingOrder(boxes))
            chain(placed[i]->widget);
        for (Field* f : unplaced)
            chain(f->widget);
    }
    if (m_column)
        chain(m_column);
    if (m_names)
        chain(m_names);
    for (QPushButton* b : std::as_const(m_buttons))
        chain(b);
}

void EditorWindow::showValues()
{
    m_filling = true;
    const Document& doc = document();
    for (Field* f : std::as_const(m_fields)) {
        if (f->memo) {
            QStringList lines;
            for (const QByteArray& l : doc.linesAt(f->index))
                lines << decoded(l);
            f->memo->setLines(lines);
            continue;
        }
        const QString text = decoded(doc.textAt(f->index));
        // The limit holds for typing only: a longer value from the file is shown whole.
        if (f->spec->maxLength > 0)
            f->line->setMaxLength(qMax(f->spec->maxLength, int(text.size())));
        if (f->combo)
            f->combo->setEditText(text);
        else
            f->line->setText(text);
        f->line->setCursorPosition(0);
    }
    m_filling = false;
    markCutTexts();
}

void EditorWindow::storeField(const Field& f)
{
    if (m_filling)
        return;
    Document& doc = document();
    if (f.memo) {
        QList<QByteArray> lines;
        for (const QString& l : f.memo->lines())
            lines << platform::toCp1250(l);
        doc.setLinesAt(f.index, lines);
    } else {
        doc.setTextAt(f.index, platform::toCp1250(f.line->text()));
    }
    markCutTexts();
}

EditorWindow::FitInputs EditorWindow::fitInputsNow() const
{
    FitInputs now{document(), crossOutEmptyFieldsSetting(), printWithoutDotsSetting(), m_mmPerUnit, QString()};
    const QString form = QString::fromLatin1(DocumentTable::schema(m_entry).formName);
    // A missing file is looked for again each time: its failure is reported as it happens.
    now.layoutStamp = fileStamp(formattingFileOfForm(form, now.options()));
    return now;
}

// Checking the page for the first time loads the print's fonts, which takes as long as
// making the window; on a thread of its own, both are done at once. A missing layout is
// left to the check at the showing, which says so.
void EditorWindow::checkFitAhead()
{
    FitInputs inputs = fitInputsNow();
    if (inputs.layoutStamp.isNull())
        return;
    // One thread for all windows: each thread loads the fonts for itself.
    static QPointer<QThreadPool> checking;
    if (!checking) {
        checking = new QThreadPool(qApp);
        checking->setMaxThreadCount(1);
        checking->setExpiryTimeout(-1);
    }
    auto found = std::make_shared<std::promise<std::optional<QList<FitProblem>>>>();
    m_fitAhead.reset(new FitAhead{inputs, found->get_future()});
    checking->start([found, form = QString::fromLatin1(DocumentTable::schema(m_entry).formName),
                     document = std::move(inputs.document), options = inputs.options()] {
        found->set_value(quietFitProblems(form, document, options));
    });
}

void EditorWindow::markCutTexts()
{
    FitInputs inputs = fitInputsNow();
    const FitInputs* last = m_fitInputs.get();
    if (last && last->sameProblems(inputs) && last->mmPerUnit == inputs.mmPerUnit)
        return;
    std::optional<QList<FitProblem>> problems;
    if (const std::unique_ptr<FitAhead> ahead = std::move(m_fitAhead)) {
        problems = ahead->problems.get();
        if (!ahead->inputs.sameProblems(inputs))
            problems.reset();
    }
    if (!problems)
        problems = fitProblems(QString::fromLatin1(DocumentTable::schema(m_entry).formName), document(), inputs.options());
    m_fitInputs = std::make_unique<FitInputs>(std::move(inputs));
    QHash<Field*, QStringList> cut;
    for (const FitProblem& p : std::as_const(*problems)) {
        Field* f = m_byName.value(platform::toCp1250(p.control));
        if (!f)
            continue;
        const QString text = fitProblemText(p, m_mmPerUnit[p.page == 2 ? 1 : 0]);
        if (!cut[f].contains(text))
            cut[f] << text;
    }
    for (Field* f : std::as_const(m_fields)) {
        const QString now = cut.value(f).join(QLatin1Char('\n'));
        if (now == f->cut)
            continue;
        f->cut = now;
        f->widget->setToolTip(now);
        // A screen reader says it with the field; the stored name otherwise, as always.
        f->widget->setAccessibleDescription(now.isEmpty() ? QString::fromLatin1(f->spec->name) : now);
        if (now.isEmpty()) {
            if (f->cutFrame)
                f->cutFrame->hide();
            continue;
        }
        if (!f->cutFrame) {
            f->cutFrame = new QFrame(f->widget->parentWidget());
            f->cutFrame->setObjectName(QString::fromLatin1(f->spec->name) + QStringLiteral("_NieMiesciSie"));
            f->cutFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
            f->cutFrame->setFrameShape(QFrame::Box);
            f->cutFrame->setLineWidth(2);
            QPalette pal = f->cutFrame->palette();
            pal.setColor(QPalette::WindowText, Qt::red);
            f->cutFrame->setPalette(pal);
        }
        f->cutFrame->setGeometry(f->widget->geometry().adjusted(-2, -2, 2, 2));
        f->cutFrame->show();
        f->cutFrame->raise();
    }
}

bool EditorWindow::isMarkedCut(QByteArrayView name) const
{
    const Field* f = m_byName.value(name.toByteArray());
    return f && f->cutFrame && !f->cut.isEmpty() && f->cutFrame->isVisibleTo(f->widget->parentWidget());
}

void EditorWindow::vFunWyczyscDane()
{
    document().vFunWyczyscDane();
    showValues();
}

void EditorWindow::DaneSzkolyClick()
{
    Document schoolTemplate(schoolTemplateSchema());
    // A template that cannot be read has been reported; the document keeps what it holds,
    // as it does when no template has been saved yet.
    bool saved = false;
    if (!bFunWczytajSzablonDanychSzkoly(schoolTemplate, &saved) || !saved)
        return;
    if (m_kind == Kind::Certificate)
        copyTemplateToCertificate(schoolTemplate, document());
    else
        copyTemplateToTitlePage(schoolTemplate, document());
    showValues();
}

void EditorWindow::WczytajDaneZSwiadectwaButtonClick()
{
    const int column = m_column ? m_column->currentIndex() + 1 : 1;
    vFunWczytajDaneZSwiadectwa(m_record.document(DocumentTable::Koniec), document(), column,
                               m_names && m_names->isChecked());
    showValues();
}

void EditorWindow::CzcionkaClick()
{
    if (!m_fontOpener)
        return;
    // Out of sight while the fonts are set, without ending this window's modal run.
    m_fontsOpen = true;
    QWidget::setVisible(false);
    m_fontOpener(formattingTypeOfEntry(m_entry));
    QWidget::setVisible(true);
    m_fontsOpen = false;
    showValues();
}

void EditorWindow::OKButtonClick()
{
    m_list.vFunZastapDaneUcznia(m_record.student.StudentKey, m_record);
    accept();
}

void EditorWindow::AnulujButtonClick() { reject(); }

void EditorWindow::reject()
{
    if (m_atShowing && !(document() == *m_atShowing)
        && !platform::messages().question(u"Odrzucić wprowadzone zmiany?"_qs, u"Edycja"_qs))
        return;
    QDialog::reject();
}

void EditorWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    placeFields(); // the layout may have changed since the last showing
    // Millimetres on paper under the preset chosen for printing, for the fit marks.
    m_mmPerUnit = {paperMmPerUnitInUse(1), paperMmPerUnitInUse(2)};
    showValues();
    if (!m_fontsOpen)
        m_atShowing = std::make_unique<Document>(document());
    m_statusBar->clearMessage();
    qApp->installEventFilter(this);

    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    const int width = m_pictureSizes.first().width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                      + 2 * m_areas.first()->frameWidth() + 8 + (m_tabs ? 8 : 0);
    if (m_kind == Kind::Certificate) {
        const int height = screen.height() - 50;
        resize(width, height);
        move(screen.x() + (screen.width() - width) / 2, screen.y() + (screen.height() - height) / 2);
    } else {
        resize(width, screen.height() - 100);
        move(screen.x() + (screen.width() - width) / 2, screen.y() + 20);
        m_areas.first()->verticalScrollBar()->setValue(0);
        if (m_column)
            m_column->setCurrentIndex(0);
    }
    receivePicture(m_tabs ? m_tabs->currentIndex() : 0);
}

void EditorWindow::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

void EditorWindow::FormMouseWheel(int delta)
{
    for (QScrollArea* area : std::as_const(m_areas)) {
        QScrollBar* bar = area->verticalScrollBar();
        // The page on the hidden tab has not been laid out: give it the range it will have.
        if (!area->isVisible())
            bar->setRange(0, qMax(0, area->widget()->height() - m_areas.first()->viewport()->height()));
        bar->setValue(bar->value() - delta);
    }
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        // Scrolls the page, never a grade under the pointer.
        FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
