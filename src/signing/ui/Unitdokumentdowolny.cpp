// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "signing/ui/Unitdokumentdowolny.h"

#include "data/stanowiska/Stanowiska.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"
#include "forms/ui/TFormSkierowanie.h"
#include "print/EksportPDF.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Foldery.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "signing/PDFManager.h"
#include "signing/Unitpdfcreateankieta.h"
#include "signing/ui/UnitSignOnTab.h"
#include "signing/ui/UslugiPodpisuImpl.h"
#include "visits/ui/TFormSzablonOpisu.h"

#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

using medycyna::Nazwany;

// The box has no parent yet; it joins the window when the constructor places it in the layout.
QPlainTextEdit* Memo(const char* nazwa)
{
    auto* m = Nazwany(new QPlainTextEdit, nazwa);
    m->setProperty("vclClass", QStringLiteral("TMemo"));
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control, so a tab character cannot be typed into the document's text.
    m->setTabChangesFocus(true);
    return m;
}

}  // namespace

// Builds every control once, for all kinds of document. Rodzaj is not known yet at this point, so
// nothing is shown or hidden by kind here; FormActivate does that on each activation. The window
// is reused, so texts and check box states stay as they were until something sets them again.
TFormDokumentOgolny::TFormDokumentOgolny(QWidget* parent) : OknoWpisu(parent)
{
    setObjectName(QStringLiteral("FormDokumentOgolny"));
    setWindowTitle(QStringLiteral("Dokument"));
    setFixedSize(692, 608);
    auto* glowny = new QVBoxLayout(this);

    // A shared helper builds the patient panel. The edits are kept in members because
    // UtworzPdfDokumentu and NazwaDokumentu's caller read them directly, and the authorisation
    // window fills them from outside.
    skierowania::PanelPacjenta p = skierowania::UtworzPanelPacjenta(this, QStringLiteral("Nazwisko i imię"),
                                                                     "AdvEditLiczbaLat", QStringLiteral("Liczba lat"));
    p.Grupa->setObjectName(QStringLiteral("GroupBox1"));
    AdvEditPacjentPacjentNazwa = p.Nazwa;
    AdvEditPacjentPESEL = p.Pesel;
    AdvEditPacjentPacjentAdres = p.Adres;
    AdvEditNazwaTELEFON = p.Telefon;
    AdvEditLiczbaLat = p.Wiek;
    // The age is kept for the printout but not shown; its label goes with it.
    if (QWidget* ramka = p.Wiek->parentWidget(); ramka && ramka != p.Grupa)
        ramka->hide();
    else
        p.Wiek->hide();
    glowny->addWidget(p.Grupa);

    MemoTytul = Memo("MemoTytul");
    MemoTytul->setFixedHeight(54);
    SpeedButton1 = skierowania::PrzyciskSlownika("SpeedButton1");
    auto* label1 = Nazwany(new QLabel(QStringLiteral("Tytuł dokumentu")), "Label1");
    glowny->addWidget(label1);
    glowny->addWidget(skierowania::ZPrzyciskiem(MemoTytul, SpeedButton1));

    MemoTresc = Memo("MemoTresc");
    SpeedButton2 = skierowania::PrzyciskSlownika("SpeedButton2");
    SpeedButtonAnkieta = Nazwany(new QToolButton, "SpeedButtonAnkieta");
    SpeedButtonAnkieta->setText(QStringLiteral("Ankieta..."));
    SpeedButtonAnkieta->setToolTip(QStringLiteral("Wstaw przykładowe pytanie do treści dokumentu"));
    auto* wierszTresci = new QHBoxLayout;
    wierszTresci->addWidget(Nazwany(new QLabel(QStringLiteral("Treść dokumentu")), "LabelCel"), 1);
    wierszTresci->addWidget(SpeedButtonAnkieta);
    glowny->addLayout(wierszTresci);
    glowny->addWidget(skierowania::ZPrzyciskiem(MemoTresc, SpeedButton2), 1);

    auto* opcje = new QHBoxLayout;
    ButtonWybierzSzablon = Nazwany(new QPushButton(QStringLiteral("Wybierz szablon")), "ButtonWybierzSzablon");
    // Push buttons in a dialog take over Enter when focused unless this is switched off. With it
    // off here, and on the other two buttons below, Enter stays with ButtonZapisz, the default
    // button.
    ButtonWybierzSzablon->setAutoDefault(false);
    CheckBoxWstawDanePacjenta =
        Nazwany(new QCheckBox(QStringLiteral("Wstaw dane pacjenta")), "CheckBoxWstawDanePacjenta");
    CheckBoxWstawMiejsceNaPodpis =
        Nazwany(new QCheckBox(QStringLiteral("Wstaw miejsce na podpis pacjenta")), "CheckBoxWstawMiejsceNaPodpis");
    // Both start ticked. They decide the PDF's content for a questionnaire; for kinds 100 and 110
    // UtworzPdfDokumentu ignores them.
    CheckBoxWstawDanePacjenta->setChecked(true);
    CheckBoxWstawMiejsceNaPodpis->setChecked(true);
    opcje->addWidget(ButtonWybierzSzablon);
    opcje->addSpacing(12);
    opcje->addWidget(CheckBoxWstawDanePacjenta);
    opcje->addWidget(CheckBoxWstawMiejsceNaPodpis);
    opcje->addStretch(1);
    glowny->addLayout(opcje);

    auto* przyciski = new QHBoxLayout;
    ButtonSignOnTab = Nazwany(new QPushButton(QStringLiteral("Wyślij do SignOnTab...")), "ButtonSignOnTab");
    ButtonSignOnTab->setAutoDefault(false);
    ButtonZapisz = Nazwany(new QPushButton(QStringLiteral("Podgląd dokumentu")), "ButtonZapisz");
    ButtonZapisz->setDefault(true);
    Button1 = Nazwany(new QPushButton(QStringLiteral("Zamknij")), "Button1");
    Button1->setAutoDefault(false);
    przyciski->addWidget(ButtonSignOnTab);
    przyciski->addStretch(1);
    przyciski->addWidget(ButtonZapisz);
    przyciski->addWidget(Button1);
    glowny->addLayout(przyciski);

    connect(ButtonWybierzSzablon, &QPushButton::clicked, this, &TFormDokumentOgolny::ButtonWybierzSzablonClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormDokumentOgolny::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormDokumentOgolny::SpeedButton2Click);
    connect(SpeedButtonAnkieta, &QToolButton::clicked, this, &TFormDokumentOgolny::SpeedButtonAnkietaClick);
    connect(ButtonZapisz, &QPushButton::clicked, this, &TFormDokumentOgolny::ButtonZapiszClick);
    connect(ButtonSignOnTab, &QPushButton::clicked, this, &TFormDokumentOgolny::ButtonSignOnTabClick);
    // Closing this way rejects the dialog; the only path here to mrOk is ButtonZapiszClick.
    connect(Button1, &QPushButton::clicked, this, &OknoWpisu::reject);
    // The filter sits on the viewports because a text box receives its mouse events there, not on
    // the box itself.
    MemoTytul->viewport()->installEventFilter(this);
    MemoTresc->viewport()->installEventFilter(this);
}

// Defined here, where FormularzWpisuOkna is a complete type: the header only declares it, and
// wpis_ needs the full type to delete it.
TFormDokumentOgolny::~TFormDokumentOgolny() = default;

// The single test for kinds that go to the tablet. It governs the send button's visibility, the
// sending itself and the writing of the temporary PDF, so a new signed kind has to be added here;
// 150 and 200, for example, give false.
bool TFormDokumentOgolny::DoPodpisu(int rodzaj) { return rodzaj == 100 || rodzaj == 110 || rodzaj == 160; }

void TFormDokumentOgolny::showEvent(QShowEvent* e)
{
    OknoWpisu::showEvent(e);
    // Centres the window within the screen area left free by taskbars. With a free area of 1920 x
    // 1040 starting at 0,0 the centres are 959,519 and 345,303, so the window moves to 614,216.
    if (const QScreen* ekran = screen())
        move(ekran->availableGeometry().center() - rect().center());
    // After the window is on screen, so the template list opens over it.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

// A double click in the title or the text opens that field's dictionary. Returning true consumes
// the event, so the text box does not also select the word under the mouse; everything else goes
// on to the base class.
bool TFormDokumentOgolny::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (zdarzenie->type() == QEvent::MouseButtonDblClick) {
        if (obiekt == MemoTytul->viewport()) {
            SpeedButton1Click();
            return true;
        }
        if (obiekt == MemoTresc->viewport()) {
            SpeedButton2Click();
            return true;
        }
    }
    return OknoWpisu::eventFilter(obiekt, zdarzenie);
}

// Runs from the timer in showEvent and is also given to the adapter as its callback, so it must
// bear being called more than once for one showing. The visibility lines can be repeated freely;
// the template list is held back by the Przygotowany flag.
void TFormDokumentOgolny::FormActivate()
{
    ButtonSignOnTab->setVisible(DoPodpisu(Rodzaj));
    SpeedButtonAnkieta->setVisible(Rodzaj == 160);
    CheckBoxWstawMiejsceNaPodpis->setVisible(Rodzaj == 160);
    CheckBoxWstawDanePacjenta->setVisible(Rodzaj == 160);
    // Kind 150 does not open the list by itself, though its button still works.
    const bool wybierz = Przygotowany && Rodzaj != 150;
    // Cleared before the list opens, so an activation that arrives while the list is up, or a
    // later showing without preparation, does not open it again.
    Przygotowany = false;
    if (wybierz)
        ButtonWybierzSzablonClick();
}

void TFormDokumentOgolny::ButtonWybierzSzablonClick()
{
    UslugiWizyt* u = RejestrUslug().wizyty;
    uslugi::TFormSzablonyOpisow& lista = u->FormSzablonyOpisow();
    // The flags pass the kind on to the list. Kinds 150 and 200 share one flag: for 200 only that
    // one is true among the five that follow the second argument, and for kind 0 all five are
    // false.
    lista.Przygotuj(-1, true, Rodzaj == 100, Rodzaj == 150 || Rodzaj == 200, false, Rodzaj == 110, Rodzaj == 160);
    // Any result but mrYes leaves the title and text untouched.
    if (lista.ShowModal() != uslugi::TFormSzablonyOpisow::mrYes)
        return;
    const SzablonOpisu s = lista.WybranySzablon();
    // A chosen template replaces the whole title and text, and setPlainText also drops the undo
    // history, so what was typed before cannot be brought back with Ctrl+Z.
    MemoTytul->setPlainText(s.NAZWA_WIZYTY);
    MemoTresc->setPlainText(s.TRESC);
}

void TFormDokumentOgolny::SpeedButton1Click()
{
    skierowania::WstawZeSlownika(QStringLiteral("DKO_TYTUL"), QStringLiteral("Tytuł dokumentu"), MemoTytul);
}

void TFormDokumentOgolny::SpeedButton2Click()
{
    skierowania::WstawZeSlownika(QStringLiteral("DKO_TRESC"), QStringLiteral("Treść dokumentu"), MemoTresc);
}

void TFormDokumentOgolny::SpeedButtonAnkietaClick()
{
    // The button's lower left corner in screen coordinates, so the menu opens directly beneath it.
    const QPoint rog = SpeedButtonAnkieta->mapToGlobal(QPoint(0, SpeedButtonAnkieta->height()));
    Okno<TFormSzablonOpisu>().OtworzMenuAnkiety(MemoTresc, rog);
}

// Makes only a path, not the file. The authorisation window uses it too, and both callers narrow
// the file's permissions after writing.
QString NowyPlikPdfDoPodpisu()
{
    // Patient documents: the folder and each file for this user only.
    const QString folder = mir::DolaczDoFolderu(FolderProgramu(), QStringLiteral("tempPDF"));
    mir::UtworzFolder(folder);
    return mir::DolaczDoFolderu(folder, NazwaPlikuTymczasowego() + QStringLiteral(".pdf"));
}

bool TFormDokumentOgolny::ZapiszPdfTymczasowy()
{
    if (!DoPodpisu(Rodzaj))
        return false;
    // Set before writing so that the message can name the file. After a failure PlikPDF still
    // holds this path, so callers have to go by the result and not by whether the path is filled.
    PlikPDF = NowyPlikPdfDoPodpisu();
    if (ZapiszDokumentPdf(*this, PlikPDF) != 1) {
        mir::KomunikatyLubOkienne(Komunikaty).Pokaz(QStringLiteral("Nie można zapisać pliku PDF: ") + PlikPDF);
        return false;
    }
    // Permissions can only be set on a file that exists, hence after the write.
    QFile::setPermissions(PlikPDF, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Joins the parts with underscores and leaves out an empty PESEL. Patient 42 with PESEL 123 and
// kind 110 gives "42_123_rodo"; without a PESEL it is "42_rodo". Kinds other than 100 and 110 end
// in "_dokument". No file extension is added.
QString TFormDokumentOgolny::NazwaDokumentu(int rodzaj, int idPacjenta, const QString& pesel)
{
    QString nazwa = QString::number(idPacjenta);
    if (!pesel.isEmpty())
        nazwa += QLatin1Char('_') + pesel;
    if (rodzaj == 100)
        return nazwa + QStringLiteral("_zgoda_na_zabieg");
    if (rodzaj == 110)
        return nazwa + QStringLiteral("_rodo");
    return nazwa + QStringLiteral("_dokument");
}

// A questionnaire is confirmed by writing its PDF, the other kinds by copying the edits. Kinds 100
// and 110 take the second branch as well: their PDF is written only when they are sent to the
// tablet.
void TFormDokumentOgolny::ButtonZapiszClick()
{
    if (Rodzaj == 160) {
        // The caller prints the PDF's pages; without the file there is nothing to print.
        if (!ZapiszPdfTymczasowy())
            return;
    } else {
        Nazwa = AdvEditPacjentPacjentNazwa->text();
        Adres = AdvEditPacjentPacjentAdres->text();
        Pesel = AdvEditPacjentPESEL->text();
        Telefon = AdvEditNazwaTELEFON->text();
        Wiek = AdvEditLiczbaLat->text();
    }
    // Reached only when there is something for the caller to print; a failed PDF returns earlier
    // and leaves the window open.
    done(mrOk);
}

// Sends the document to the tablet window, which is shown in both cases: with the new document, or
// after the message with the request already running, so that it can be followed or cancelled
// there.
void TFormDokumentOgolny::ButtonSignOnTabClick()
{
    TFormSignOnTab* status = &OknoSignOnTabProgramu();
    if (!DoPodpisu(Rodzaj))
        return;
    // The check comes before the PDF: a refused send leaves no file with the patient's data behind.
    if (status->JestAktywneZadanie()) {
        mir::KomunikatyLubOkienne(Komunikaty).Pokaz(QStringLiteral("Trwa żądanie podpisania dokumentu."));
    } else {
        if (!ZapiszPdfTymczasowy())
            return;
        StanSignOnTab& s = status->Stan();
        s.IdWizyty = IdWizyty;
        s.IdPacjenta = IdPacjenta;
        // Trimming removes blank lines and spaces at both ends; line breaks inside the title stay.
        s.TytulDokumentacji = MemoTytul->toPlainText().trimmed();
        // The same file is passed twice, as the document and as the file to send. gSignFields is
        // global and read only now, after the PDF has been written, so no other document may be
        // generated between the two steps.
        status->Przygotuj(PlikPDF, NazwaDokumentu(Rodzaj, IdPacjenta, AdvEditPacjentPESEL->text()), PlikPDF,
                          gSignFields.frame, gSignFields.framePage, gSignFields.fields);
    }
    status->ShowModal();
}

// Builds the adapter on first use and keeps it for the window's life. The lambdas capture this
// window, which owns the adapter, so they cannot outlive it. Callers reach the fields by these
// names, so a name changed here must change at the callers too.
FormularzWpisuOkna& TFormDokumentOgolny::WpisOkna()
{
    if (!wpis_) {
        wpis_ = skierowania::NowyWpis(this, [this] { FormActivate(); });
        wpis_->DodajZnacznik(
            QStringLiteral("Rodzaj"), [this](const QVariant& v) { Rodzaj = v.toInt(); },
            [this] { return QVariant(Rodzaj); });
        wpis_->DodajZnacznik(
            QStringLiteral("IdPacjenta"), [this](const QVariant& v) { IdPacjenta = v.toInt(); },
            [this] { return QVariant(IdPacjenta); });
        wpis_->DodajZnacznik(
            QStringLiteral("IdWizyty"), [this](const QVariant& v) { IdWizyty = v.toInt(); },
            [this] { return QVariant(IdWizyty); });
        // A caller preparing the window starts a new document: an identity document belongs to the
        // authorisation statement it was given for only.
        wpis_->DodajZnacznik(
            QStringLiteral("Przygotowany"),
            [this](const QVariant& v) {
                // Setting true clears the identity document, so a caller that gives one must set
                // DokumentTozsamosci after this value.
                Przygotowany = v.toBool();
                if (Przygotowany)
                    DokumentTozsamosci.clear();
            },
            [this] { return QVariant(Przygotowany); });
        wpis_->DodajZnacznik(
            QStringLiteral("DokumentTozsamosci"), [this](const QVariant& v) { DokumentTozsamosci = v.toString(); },
            [this] { return QVariant(DokumentTozsamosci); });
        // No setter: callers can read the path but not change it.
        wpis_->DodajZnacznik(QStringLiteral("PlikPDF"), nullptr, [this] { return QVariant(PlikPDF); });
    }
    return *wpis_;
}

uslugi::FormularzWpisu& TFormDokumentOgolny::Wpis() { return WpisOkna(); }

uslugi::FormularzWpisu& FormDokumentOgolnyProgramu() { return Okno<TFormDokumentOgolny>().Wpis(); }

// ---- the PDF

int UtworzPdfDokumentu(TFormDokumentOgolny& okno, const QString& plik, const QString& tytul, const QString& tekst)
{
    // The page writer is global and keeps its settings between documents, so the header, footer
    // and alignments are assigned again on each call.
    PDFManager& m = gPDFManager;
    m.TekstStopki2 = QStringLiteral("Strona: #NR_STRONY# z #LICZBA_STRON#");
    // The footer its caller has just set on the document form: a copy kept in the window would be whatever
    // document was made before this one.
    m.TekstStopki1 = FormCreateWydruk().ListaStopka.join(QLatin1Char('\n'));
    // Millimetres to exact centimetres: a whole-number division would turn 25 mm into 2 cm.
    m.MarginesDolny = Ust.WysokoscStopka / 10.0;

    const int stanowisko = FormCreateWydruk().IdStanowiska;
    // The workstation's own logo comes first, then the one from the program settings.
    QString logo = ListaWszystkichStanowisk.LogoNaglowka(stanowisko);
    if (logo.isEmpty())
        logo = Ust.NaglowekLogo;
    // With neither set the path stays empty, instead of becoming a folder path with no logo file
    // in it.
    m.Naglowek.Logo = logo.isEmpty() ? QString() : mir::DolaczDoFolderu(mir::Foldery().FolderDanych, logo);
    m.Naglowek.SzerokoscLogo = Ust.gAdvEditSkalowanieLogo;
    m.Naglowek.Uklad = Ust.gAdvComboBoxUkladNaglowka;
    m.Naglowek.Tekst1 = Okno<TFormUstawienia>().LinieNaglowka().join(QLatin1Char('\n'));
    m.Naglowek.Tekst2 = ListaWszystkichStanowisk.NaglowekStopka(stanowisko, true);
    m.Naglowek.WyrownanieTekstu = Ust.PozycjaNaglowek;
    m.Naglowek.NaglowekZLogo = true;

    // Each case gives the two footer texts different alignments, so the caller's footer and the
    // page number do not share a position. Any setting other than 1 or 2 falls to the default
    // pair, 0 and 2.
    switch (Ust.PozycjaStopka) {
    case 1:
        m.WyrownanieStopki1 = 1;
        m.WyrownanieStopki2 = 2;
        break;
    case 2:
        m.WyrownanieStopki1 = 2;
        m.WyrownanieStopki2 = 0;
        break;
    default:
        m.WyrownanieStopki1 = 0;
        m.WyrownanieStopki2 = 2;
    }
    m.TekstNaglowka = tytul;
    m.WyrownanieNaglowka = 0;

    PDFCreateDokumentParams p;
    p.Tytul = tytul;
    p.Tresc = tekst;
    // A consent is always signed: its boxes are hidden, and a state left from a questionnaire must not send
    // it without the patient's data or a place to sign.
    const bool zgoda = okno.Rodzaj == 100 || okno.Rodzaj == 110;
    // For a kind other than 100 and 110 the boxes decide. The authorisation window does not set
    // Rodzaj, so it ticks both boxes before calling.
    p.WstawDanePacjenta = zgoda || okno.CheckBoxWstawDanePacjenta->isChecked();
    p.MiejsceNaPodpis = zgoda || okno.CheckBoxWstawMiejsceNaPodpis->isChecked();
    p.DanePacjenta.Dodaj(QStringLiteral("1_Nazwisko i imię"), okno.AdvEditPacjentPacjentNazwa->text(), true);
    p.DanePacjenta.Dodaj(QStringLiteral("2_PESEL"), okno.AdvEditPacjentPESEL->text(), true);
    p.DanePacjenta.Dodaj(QStringLiteral("3_Adres"), okno.AdvEditPacjentPacjentAdres->text(), true);
    p.DanePacjenta.Dodaj(QStringLiteral("4_Numer telefonu"), okno.AdvEditNazwaTELEFON->text(), true);
    p.DanePacjenta.Dodaj(QStringLiteral("5_Nazwa i nr dokumentu tożsamości"), okno.DokumentTozsamosci, true);
    // Counted from 1, the third character is the first after the digit and underscore: in
    // "2_PESEL" it is the P. The labels above must therefore keep a prefix of exactly two
    // characters; "10_" would not fit.
    p.PoczatekEtykiety = 3;
    // Inserts are read only from the user-files folder's own "wstawki", private to this user.
    p.FolderWstawek = mir::DolaczDoFolderu(FolderProgramu(), QStringLiteral("wstawki"));
    mir::UtworzFolder(p.FolderWstawek);

    // Messages go to the window's own handler during the write, if it has one. The writer is
    // shared, so the previous handler is put back before returning.
    mir::PytaniaIKomunikaty* poprzednie = m.Komunikaty;
    if (okno.Komunikaty)
        m.Komunikaty = okno.Komunikaty;
    const int wynik = PDFCreateAnkieta(plik, p);
    m.Komunikaty = poprzednie;
    return wynik;
}

// Takes the text from the memos. The authorisation window calls UtworzPdfDokumentu directly with
// its own text and so leaves them alone.
int ZapiszDokumentPdf(TFormDokumentOgolny& okno, const QString& plik)
{
    return UtworzPdfDokumentu(okno, plik, okno.MemoTytul->toPlainText(), okno.MemoTresc->toPlainText());
}

#include "moc_Unitdokumentdowolny.cpp"
