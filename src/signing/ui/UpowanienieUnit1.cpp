/*
 * Collects a patient's authorisation statement, or a COVID questionnaire when the mode is 100, and
 * sends it as a PDF to the signature tablet window. PrzygotujFormularz, reached through the
 * adapter from Wpis, has to run first: it stores the ids and mode, loads the patient and picks the
 * visible controls. UstawDostepnosc then keeps the inputs in step with the choices. Sending
 * borrows the program's "Dokument" window, filling its patient fields and check boxes because the
 * PDF writer reads them from there.
 */
#include "signing/ui/UpowanienieUnit1.h"

#include "forms/ui/TFormMedycynaPracy_Wspolne.h"

#include "data/db/MirovelBazaModule.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormSkierowanie.h"
#include "print/SignField.h"
#include "print/TFormCreateWydruk.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "signing/Upowaznienie.h"
#include "signing/ui/UnitSignOnTab.h"
#include "signing/ui/Unitdokumentdowolny.h"
#include "signing/ui/UslugiPodpisuImpl.h"

#include <QtCore/QFile>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using medycyna::Nazwany;

// Creates the controls of both variants together; PrzygotujFormularz later hides those the mode
// does not use.
TFormUpowaznienie::TFormUpowaznienie(QWidget* parent) : OknoWpisu(parent)
{
    setObjectName(QStringLiteral("FormUpowaznienie"));
    setWindowTitle(QStringLiteral("Oświadczenie o upoważnieniu"));
    QFont f(QStringLiteral("Tahoma"));
    setFont(f);

    auto* grupa = new QGroupBox(QStringLiteral("  Dane pacjenta  "));
    auto* fp = new QFormLayout(grupa);
    AdvEditPacjentPacjentNazwa = Nazwany(new QLineEdit, "AdvEditPacjentPacjentNazwa");
    AdvEditPacjentPacjentPesel = Nazwany(new QLineEdit, "AdvEditPacjentPacjentPesel");
    AdvEditNazwaDokumentuTozsamosci = Nazwany(new QLineEdit, "AdvEditNazwaDokumentuTozsamosci");
    fp->addRow(QStringLiteral("Imię i nazwisko"), AdvEditPacjentPacjentNazwa);
    fp->addRow(QStringLiteral("PESEL"), AdvEditPacjentPacjentPesel);
    fp->addRow(QStringLiteral("Nazwa i nr dokumentu tożsamości"), AdvEditNazwaDokumentuTozsamosci);
    // Hiding an edit in a form layout does not hide its label, so the label is kept to be hidden
    // along with it.
    etykietaDokumentu_ = fp->labelForField(AdvEditNazwaDokumentuTozsamosci);

    PanelDane = Nazwany(new QWidget, "PanelDane");
    auto* fd = new QFormLayout(PanelDane);
    // The two radio buttons exclude each other because they share PanelDane as parent; moving one
    // to another parent would let both be selected.
    RadioButtonStanZdrowiaTak = Nazwany(new QRadioButton(QStringLiteral("upoważniam")), "RadioButtonStanZdrowiaTak");
    RadioButtonStanZdrowiaNie = Nazwany(new QRadioButton(QStringLiteral("nie upoważniam nikogo")), "RadioButtonStanZdrowiaNie");
    RadioButtonStanZdrowiaTak->setChecked(true);
    auto* radia = new QHBoxLayout;
    radia->addWidget(RadioButtonStanZdrowiaTak);
    radia->addWidget(RadioButtonStanZdrowiaNie);
    radia->addStretch(1);
    fd->addRow(radia);
    AdvEditStanZdrowiaNazwa = Nazwany(new QLineEdit, "AdvEditStanZdrowiaNazwa");
    AdvEditStanZdrowiaPesel = Nazwany(new QLineEdit, "AdvEditStanZdrowiaPesel");
    AdvEditStanZdrowiaTelefon = Nazwany(new QLineEdit, "AdvEditStanZdrowiaTelefon");
    fd->addRow(QStringLiteral("Imię i nazwisko"), AdvEditStanZdrowiaNazwa);
    fd->addRow(QStringLiteral("PESEL lub nazwa i nr dok. tożsamości"), AdvEditStanZdrowiaPesel);
    fd->addRow(QStringLiteral("Numer telefonu i/lub adres"), AdvEditStanZdrowiaTelefon);
    CheckBoxInfoOStanieZdrowia = Nazwany(new QCheckBox(QStringLiteral("do udzielania informacji o stanie zdrowia ")),
                                         "CheckBoxInfoOStanieZdrowia");
    CheckBoxDokumentacjaMedyczna = Nazwany(new QCheckBox(QStringLiteral("do uzyskiwania dokumentacji medycznej")),
                                           "CheckBoxDokumentacjaMedyczna");
    fd->addRow(CheckBoxInfoOStanieZdrowia);
    fd->addRow(CheckBoxDokumentacjaMedyczna);

    // Stays hidden and serves as the store of the statement's template, which is read back when
    // the document is sent.
    MemoUpowazenienieSzablon = Nazwany(new QPlainTextEdit(upowaznienie::SzablonOswiadczenia()), "MemoUpowazenienieSzablon");
    MemoUpowazenienieSzablon->setVisible(false);
    PanelPytaniaLabel = Nazwany(new QLabel(QStringLiteral("Pytania do ankiety (każde pytanie w oddzielnej linii)")),
                                "PanelPytaniaLabel");
    MemoCovidAncietaPytania = Nazwany(new QPlainTextEdit(upowaznienie::DomyslnePytaniaCovid()), "MemoCovidAncietaPytania");
    MemoCovidAncietaPytania->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    CheckBoxautoDataiMsc = Nazwany(new QCheckBox(QStringLiteral("Automatycznie wypełnij pole [Miejscowość i data]")),
                                   "CheckBoxautoDataiMsc");
    CheckBoxautoDataiMsc->setChecked(true);
    CheckBoxPokazPustyFormularzNowy = Nazwany(new QCheckBox(QStringLiteral("Pokaż pusty formularz")),
                                              "CheckBoxPokazPustyFormularzNowy");
    CheckBoxHideDanePacjenta = Nazwany(new QCheckBox(QStringLiteral("Usuń dane pacjenta (szablon)")), "CheckBoxHideDanePacjenta");
    ButtonSignOnTab = Nazwany(new QPushButton(QStringLiteral("Wyślij do SignOnTab...")), "ButtonSignOnTab");
    // Keeps Enter in one of the edits from sending the document.
    ButtonSignOnTab->setAutoDefault(false);

    auto* v = new QVBoxLayout(this);
    v->addWidget(grupa);
    v->addWidget(PanelDane);
    v->addWidget(MemoUpowazenienieSzablon);
    v->addWidget(PanelPytaniaLabel);
    v->addWidget(MemoCovidAncietaPytania, 1);
    v->addWidget(CheckBoxautoDataiMsc);
    v->addWidget(CheckBoxPokazPustyFormularzNowy);
    v->addWidget(CheckBoxHideDanePacjenta);
    v->addStretch(0);
    auto* dol = new QHBoxLayout;
    dol->addWidget(ButtonSignOnTab);
    dol->addWidget(skierowania::UtworzPrzyciski(this, [this] { done(mrOk); }), 1);
    v->addLayout(dol);
    resize(677, 541);

    // The clicked signal comes from the user only. Code that changes these buttons with setChecked
    // has to call UstawDostepnosc itself, as PrzygotujFormularz does.
    connect(RadioButtonStanZdrowiaTak, &QRadioButton::clicked, this, &TFormUpowaznienie::UstawDostepnosc);
    connect(RadioButtonStanZdrowiaNie, &QRadioButton::clicked, this, &TFormUpowaznienie::UstawDostepnosc);
    connect(CheckBoxPokazPustyFormularzNowy, &QCheckBox::clicked, this, &TFormUpowaznienie::UstawDostepnosc);
    connect(ButtonSignOnTab, &QPushButton::clicked, this, &TFormUpowaznienie::ButtonSignOnTabClick);
}

TFormUpowaznienie::~TFormUpowaznienie() = default;

// Goes straight to QDialog, so any closing logic in the direct base class is passed over for this
// window.
void TFormUpowaznienie::done(int wynik) { QDialog::done(wynik); }

// Returns 1 when the patient was loaded and -1 when the query fails, the data module is absent or
// no card has this id. The mode and the visible controls are already set by then but the edits are
// not filled, so the caller must check the result before showing the form.
int TFormUpowaznienie::PrzygotujFormularz(int idPacjenta, int idWizyty, int tryb)
{
    IdPacjenta = idPacjenta;
    IdWizyty = idWizyty;
    Tryb = tryb;
    // Only 100 selects the questionnaire; every other mode gives the authorisation statement.
    const bool ankieta = tryb == 100;
    setWindowTitle(ankieta ? QStringLiteral("Ankieta COVID") : QStringLiteral("Oświadczenie o upoważnieniu"));
    PanelDane->setVisible(!ankieta);
    AdvEditNazwaDokumentuTozsamosci->setVisible(!ankieta);
    if (etykietaDokumentu_)
        etykietaDokumentu_->setVisible(!ankieta);
    CheckBoxPokazPustyFormularzNowy->setVisible(!ankieta);
    PanelPytaniaLabel->setVisible(ankieta);
    MemoCovidAncietaPytania->setVisible(ankieta);

    // Cleared before the query, so a failed load cannot leave the previous patient's PESEL for the
    // next document's name.
    PeselPacjenta.clear();
    // The order matters: the query runs first, then the module is checked for null before its
    // result is touched. The row is read from the module's shared query object, so no other query
    // may run on it until the fields below are copied.
    if (!WykonajSQL(QStringLiteral(" select * from kartoteka where IDKARTY=?"), true, {idPacjenta}) || !MirDM
        || MirDM->ADOQuery.IsEmpty())
        return -1;
    mir::TADOQuery& q = MirDM->ADOQuery;
    AdvEditPacjentPacjentNazwa->setText(q.FieldByName(QStringLiteral("imie")).AsString() + QLatin1Char(' ')
                                        + q.FieldByName(QStringLiteral("Nazwisko")).AsString());
    PeselPacjenta = q.FieldByName(QStringLiteral("pesel")).AsString();
    AdvEditPacjentPacjentPesel->setText(PeselPacjenta);
    AdvEditNazwaDokumentuTozsamosci->setText(q.FieldByName(QStringLiteral("dokument")).AsString());
    // The window is reused, so the person entered for the previous patient is removed and the
    // choice goes back to authorising nobody.
    RadioButtonStanZdrowiaNie->setChecked(true);
    AdvEditStanZdrowiaNazwa->clear();
    AdvEditStanZdrowiaPesel->clear();
    AdvEditStanZdrowiaTelefon->clear();
    UstawDostepnosc();
    return 1;
}

// Enables inputs from the current choices. With the blank form ticked, the person's edits and both
// scope boxes are off; with "nie upoważniam nikogo" only the three edits are off. Disabling does
// not erase, so texts in disabled edits are still there when the document is sent.
void TFormUpowaznienie::UstawDostepnosc()
{
    const bool pusty = CheckBoxPokazPustyFormularzNowy->isChecked();
    const bool osoba = !pusty && RadioButtonStanZdrowiaTak->isEnabled() && RadioButtonStanZdrowiaTak->isChecked();
    for (QLineEdit* e : {AdvEditStanZdrowiaNazwa, AdvEditStanZdrowiaPesel, AdvEditStanZdrowiaTelefon})
        e->setEnabled(osoba);
    CheckBoxInfoOStanieZdrowia->setEnabled(!pusty);
    CheckBoxDokumentacjaMedyczna->setEnabled(!pusty);
}

void TFormUpowaznienie::FormActivate()
{
    ButtonSignOnTab->setVisible(true);
    UstawDostepnosc();
}

// Fills the shared print form and the "Dokument" window, writes the PDF, then passes it to the
// tablet window. The steps depend on each other: the writer reads the first two, and the signature
// fields are taken after the write.
void TFormUpowaznienie::ButtonSignOnTabClick()
{
    TFormSignOnTab* status = &OknoSignOnTabProgramu();
    // The check comes before the PDF: a refused send leaves no file with the patient's data behind.
    if (status->JestAktywneZadanie()) {
        // The tablet window is still opened, so the user can see the request that is blocking this
        // one.
        mir::KomunikatyLubOkienne(Komunikaty).Pokaz(QStringLiteral("Trwa żądanie podpisania dokumentu."));
        status->ShowModal();
        return;
    }
    TFormCreateWydruk& druk = FormCreateWydruk();
    druk.ListaNaglowek = Okno<TFormUstawienia>().LinieNaglowka();
    // The writer takes its footer from the print form, so this has to come before
    // UtworzPdfDokumentu.
    RejestrUslug().pacjenci->FormWizyty().UstawStopkeWydruku();
    druk.ListaZdjec.clear();

    TFormDokumentOgolny& dokument = Okno<TFormDokumentOgolny>();
    // The borrowed window may hold any kind and any ticks from its last use, and for most kinds
    // the boxes decide whether the patient's data and the place to sign are included.
    dokument.CheckBoxWstawDanePacjenta->setChecked(true);
    dokument.CheckBoxWstawMiejsceNaPodpis->setChecked(true);
    dokument.AdvEditPacjentPacjentNazwa->setText(AdvEditPacjentPacjentNazwa->text());
    dokument.AdvEditPacjentPESEL->setText(AdvEditPacjentPacjentPesel->text());
    // This form has no address or telephone of the patient; clearing them keeps the last
    // document's values out of this one.
    dokument.AdvEditPacjentPacjentAdres->clear();
    dokument.AdvEditNazwaTELEFON->clear();
    // The questionnaire hides the identity document's edit, so its value is not passed on in that
    // mode.
    dokument.DokumentTozsamosci = Tryb == 100 ? QString() : AdvEditNazwaDokumentuTozsamosci->text();

    const QString plik = NowyPlikPdfDoPodpisu();
    dokument.PlikPDF = plik;

    QString tytul, tresc;
    if (Tryb == 100) {
        tytul = QStringLiteral("Ankieta Covid");
        // With the box unticked an empty text is passed in place of the place and date.
        tresc = upowaznienie::TrescAnkietyCovid(MemoCovidAncietaPytania->toPlainText(),
                                                CheckBoxautoDataiMsc->isChecked() ? druk.MiejsceIData() : QString());
    } else {
        tytul = QStringLiteral("OŚWIADCZENIE O UPOWAŻNIENIU LUB BRAKU UPOWAŻNIENIA");
        upowaznienie::DaneOswiadczenia d;
        d.pustyFormularz = CheckBoxPokazPustyFormularzNowy->isChecked();
        d.upowazniam = RadioButtonStanZdrowiaTak->isChecked();
        d.informacje = CheckBoxInfoOStanieZdrowia->isChecked();
        d.dokumentacja = CheckBoxDokumentacjaMedyczna->isChecked();
        d.nazwa = AdvEditStanZdrowiaNazwa->text();
        // As its label says, this edit may hold an identity document's name and number instead of
        // a PESEL.
        d.pesel = AdvEditStanZdrowiaPesel->text();
        // One edit serves for telephone and address, and its text goes into the address field.
        d.adres = AdvEditStanZdrowiaTelefon->text();
        tresc = upowaznienie::TrescOswiadczenia(MemoUpowazenienieSzablon->toPlainText(), d);
    }
    UtworzPdfDokumentu(dokument, plik, tytul, tresc);
    QFile::setPermissions(plik, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    StanSignOnTab& s = status->Stan();
    s.IdWizyty = IdWizyty;
    s.IdPacjenta = IdPacjenta;
    s.TytulDokumentacji = tytul;
    // The name uses the PESEL loaded from the card, not the edit, so a correction typed in the
    // form reaches the PDF's text but not this name.
    status->Przygotuj(plik, upowaznienie::NazwaDokumentu(IdPacjenta, PeselPacjenta, Tryb), plik, gSignFields.frame,
                      gSignFields.framePage, gSignFields.fields);
    status->ShowModal();
}

uslugi::FormularzWpisu& TFormUpowaznienie::Wpis()
{
    if (!wpis_) {
        wpis_ = skierowania::NowyWpis(this, [this] { FormActivate(); });
        wpis_->DodajOperacje(QStringLiteral("PrzygotujFormularz"), [this](const QVariantList& a) {
            // Missing arguments become 0, because value() gives an empty variant past the end of
            // the list. A call without a mode therefore prepares the authorisation statement.
            return QVariant(PrzygotujFormularz(a.value(0).toInt(), a.value(1).toInt(), a.value(2).toInt()));
        });
    }
    return *wpis_;
}

uslugi::FormularzWpisu& FormUpowaznieniaProgramu() { return Okno<TFormUpowaznienie>().Wpis(); }
