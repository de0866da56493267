#pragma once
// "Edycja czynników zagrożenia na stanowisku": the risk factors of one work post, read from and saved into
// the post's section of the risk-factor file. Opened from the work-post dictionary; any close but "Zapisz"
// asks first, so edits are never lost to a stray key.
#include <QtCore/QMap>

#include "data/uslugi/UslugiFormularzy.h"
#include "forms/ui/OknoWpisu.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormCzynnikiZagrozenia : public OknoWpisu, public uslugi::TFormCzynnikiZagrozenia {
    Q_OBJECT
public:
    explicit TFormCzynnikiZagrozenia(QWidget* parent = nullptr);

    /// Shows the post in Panel1 and its section's values.
    void WczytajCzynniki(const QString& stanowisko, const QString& plik) override;
    int ShowModal() override { return OknoWpisu::ShowModal(); }
    static QString TakNie(bool zaznaczony);

    /// "Zapisz": writes the section and closes with OK; a refused name or a failed write is reported and
    /// the dialog stays open with the edits.
    void Button2Click();
    void Button1Click() { done(mrCancel); }

    QString NazwaStanowiska;
    QString PlikCzynnikow;

    QLabel* Panel1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
    /// The controls by key: a check box for each yes/no key, an edit for each text key.
    QMap<QString, QCheckBox*> Pola;
    QMap<QString, QLineEdit*> Teksty;
};
