/*
 * Declares a form whose state is one Document: typing updates it at once, and clearing, reading or
 * copying into it refills the edits, which m_fields finds by field name.
 */
#pragma once
#include "editors/Document.h"

#include <QDialog>
#include <QHash>

class CurrentRecord;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Szablon danych": the school data template `TFDaneSzkoly`, kept in "dane_szkoly.set".
// Every showing reads the file afresh; only "Zapisz" writes it.
class TFDaneSzkoly : public QDialog {
    Q_OBJECT
public:
    explicit TFDaneSzkoly(CurrentRecord& record, QWidget* parent = nullptr);

    Document& szablon() { return m_template; }
    // Null for a name that has no edit on either tab.
    QLineEdit* edit(QByteArrayView name) const { return m_fields.value(name.toByteArray()); }
    QTabWidget* tabs() const { return m_tabs; }
    QComboBox* docTypeComboBox() const { return m_docType; }

    void vFunWyczyscSzablon();
    void vFunWczytajSzablonDanychSzkoly();
    void vFunZapiszSzablonDanychSzkoly();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OKButtonClick() { vFunZapiszSzablonDanychSzkoly(); }
    void AnulujButtonClick() { reject(); }
    void BitBtn1Click(); // "Wczytaj dane z:"
    void FormShow();
    void showValues();

    // Held by reference, so the record must outlive the dialog; only BitBtn1Click() uses it.
    CurrentRecord& m_record;
    Document m_template;
    QHash<QByteArray, QLineEdit*> m_fields;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_docType = nullptr;
    // True while showValues() sets the edits, so their change handler leaves the document alone.
    bool m_filling = false;
    bool m_shownBefore = false;
};
