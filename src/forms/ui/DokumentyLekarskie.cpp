/*
 * Separates the live controls a user edits from the copy in Wartosci that callers read.
 * KopiujWartosci refreshes that copy. The adapter built by the first Wpis() answers Migawka() from
 * it, while its inherited setters still write the live controls, so a value set through them shows
 * in the snapshot after the next copy. The `dokumenty` functions fill fields from the ICD-10
 * dictionary.
 */
#include "forms/ui/DokumentyLekarskie.h"

#include <QtCore/QEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include "data/Slowniki.h"
#include "forms/WyborICD10.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/KontrolkiPoNazwie.h"

namespace {

// The snapshot callers read is the copy of the last "Drukuj dokument", not the controls as they are now.
class WpisKopii : public FormularzWpisuOkna {
public:
    explicit WpisKopii(OknoDokumentuLekarskiego* okno) : FormularzWpisuOkna(okno), okno_(okno) {}
    uslugi::MigawkaFormularza Migawka() const override
    {
        return okno_ ? okno_->Wartosci : uslugi::MigawkaFormularza{};
    }

private:
    QPointer<OknoDokumentuLekarskiego> okno_;
};

class KlikniecieSlownika : public QObject {
public:
    KlikniecieSlownika(QObject* rodzic, QAbstractButton* przycisk) : QObject(rodzic), przycisk_(przycisk) {}
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override
    {
        // Returning true consumes the double click, so the memo does not also select the word
        // under the cursor.
        if (zdarzenie->type() == QEvent::MouseButtonDblClick && przycisk_) {
            przycisk_->click();
            return true;
        }
        return QObject::eventFilter(obiekt, zdarzenie);
    }

private:
    QPointer<QAbstractButton> przycisk_;
};

}  // namespace

OknoDokumentuLekarskiego::OknoDokumentuLekarskiego(QWidget* parent) : OknoWpisu(parent) {}

OknoDokumentuLekarskiego::~OknoDokumentuLekarskiego() = default;

void OknoDokumentuLekarskiego::KopiujWartosci() { Wartosci = mir::MigawkaOkna(this); }

void OknoDokumentuLekarskiego::done(int wynik)
{
    // Calling QDialog::done by name steps over OknoWpisu::done, where the close question is asked.
    if (ZamknijBezPytania) {
        QDialog::done(wynik);
        return;
    }
    OknoWpisu::done(wynik);
}

FormularzWpisuOkna& OknoDokumentuLekarskiego::Wpis()
{
    // Built on first use rather than in the constructor: DodajDoWpisu is virtual, and a call from
    // the base constructor would reach the empty base version instead of the dialog's own.
    if (!wpis_) {
        wpis_ = std::make_unique<WpisKopii>(this);
        wpis_->DodajZnacznik(
            QStringLiteral("ZamknijBezPytania"), [this](const QVariant& v) { ZamknijBezPytania = v.toBool(); },
            [this] { return QVariant(ZamknijBezPytania); });
        DodajDoWpisu(*wpis_);
    }
    return *wpis_;
}

void OknoDokumentuLekarskiego::DodajDoWpisu(FormularzWpisuOkna&) {}

namespace dokumenty {

bool WstawLinieICD10(QPlainTextEdit* memo)
{
    QStringList kody;
    if (!memo || !mir::OtworzSlownikICD10(mir::WariantICD10::ZgodaKarta, QString(), &kody))
        return false;
    // An OK with nothing chosen empties the memo as well: the lines always show the last choice.
    memo->setPlainText(mir::WynikWyboruICD10(mir::WariantICD10::ZgodaKarta, kody, SlownikRozpoznan).Nazwy);
    return true;
}

bool WstawKodyICD10(QLineEdit* pole)
{
    QStringList kody;
    if (!pole || !mir::OtworzSlownikICD10(mir::WariantICD10::LekarzKierujacy, pole->text(), &kody))
        return false;
    pole->setText(mir::WynikWyboruICD10(mir::WariantICD10::LekarzKierujacy, kody, SlownikRozpoznan).Kody);
    return true;
}

void PodwojneKlikniecie(QPlainTextEdit* memo, QAbstractButton* przycisk)
{
    // Mouse events of a scrolling edit arrive at its viewport, so a filter on the memo itself
    // would miss them. The memo owns the filter.
    if (memo && przycisk)
        memo->viewport()->installEventFilter(new KlikniecieSlownika(memo, przycisk));
}

}  // namespace dokumenty

#include "moc_DokumentyLekarskie.cpp"
