// The visit window's own printouts: the description's preview and print, the recommendations, one
// prescription page, and the documents of "Inne wydruki" that the office window prints after the visit
// window filled in what only the visit knows. Every printout that saves first prints only a saved visit.
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/slowniki/Slowniki.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiFormularzy.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "data/ui/UkladKontrolki.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"
#include "visits/InneWydruki.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtGui/QIcon>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <functional>

namespace {

uslugi::TFormWizyty* Gabinet()
{
    return &RejestrUslug().pacjenci->FormWizyty();
}

uslugi::TFormCreateWydruk* Druk()
{
    return &RejestrUslug().wydruki->FormCreateWydruk();
}

/// The entry dialog of a document by class name.
uslugi::FormularzWpisu* Wpis(const char* klasa)
{
    return RejestrUslug().formularze->FormularzWpisu(QString::fromLatin1(klasa));
}

void Tekst(uslugi::FormularzWpisu* f, const char* kontrolka, const QString& tekst)
{
    if (f)
        f->UstawTekst(QString::fromLatin1(kontrolka), tekst);
}

/// The targets of a PDF copy: the visit, and the patient with the copy's label (-1: none).
void CelKopii(int idWizyty, int idPacjenta, const QString& etykieta)
{
    if (uslugi::TFormCreateWydruk* f = Druk()) {
        f->IdWizytyDokumentacji = idWizyty;
        f->UstawPacjentaDokumentacji(idPacjenta != -1, idPacjenta, idPacjenta != -1 ? etykieta : QString());
    }
}

void WyczyscDolaczenie()
{
    if (uslugi::TFormCreateWydruk* f = Druk())
        f->DodanoDoDokumentacji = false;
}


/// The office window's document `h`, then the documentation list read again when the printout attached
/// a copy to it.
void DokumentGabinetu(TFormDaneWizyty& okno, void (uslugi::TFormWizyty::*h)())
{
    if (uslugi::TFormWizyty* g = Gabinet())
        (g->*h)();
    okno.OdswiezDokumentacjePoWydruku();
}

/// A CT or MR referral with this visit's diagnoses and description (`poleOpisu`): its dialog keeps them for
/// the one printout `drukuj` starts, and takes the office's own data again afterwards.
void SkierowanieZWizyty(TFormDaneWizyty& okno, const char* klasa, const char* poleOpisu,
                        const std::function<void(uslugi::TFormWizyty&)>& drukuj)
{
    const QString zachowaj = QStringLiteral("ZachowajDaneKliniczne");
    uslugi::FormularzWpisu* f = Wpis(klasa);
    if (f)
        f->UstawZnacznik(zachowaj, true);
    Tekst(f, "Rozpoznanie",
          mir::wizyta::ZKlinicznym(okno.KodyRozpoznan(false, QStringLiteral(", ")), Ust.gRKKopiuj,
                                   okno.RozpoznaniaWlasneDoDokumentu()));
    Tekst(f, poleOpisu, okno.OpisDoDokumentu(true));
    if (uslugi::TFormWizyty* g = Gabinet())
        drukuj(*g);
    if (f)
        f->UstawZnacznik(zachowaj, false);
    okno.OdswiezDokumentacjePoWydruku();
}

}  // namespace

void TFormDaneWizyty::UtworzWydruki()
{
    // "Podgląd" and "Drukuj" of the description before "Inne wydruki".
    SpeedButton9 = new QPushButton(QStringLiteral("Podgląd"), this);
    SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
    SpeedButton10 = new QPushButton(QStringLiteral("Drukuj"), this);
    SpeedButton10->setObjectName(QStringLiteral("SpeedButton10"));
    for (QPushButton* p : {SpeedButton9, SpeedButton10})
        p->setAutoDefault(false);
    if (QBoxLayout* dol = UkladZ(layout(), SpeedButton11)) {
        const int i = dol->indexOf(SpeedButton11);
        dol->insertWidget(i, SpeedButton10);
        dol->insertWidget(i, SpeedButton9);
    }
    connect(SpeedButton9, &QPushButton::clicked, this, [this] { SpeedButton9Click(SpeedButton9); });
    connect(SpeedButton10, &QPushButton::clicked, this, [this] { DrukOpisBadani(SpeedButton10); });

    // The recommendations' printer button beside their dictionary button.
    SpeedButtonDrukujZalecenia = new QToolButton(AdvOfficePagerOpis);
    SpeedButtonDrukujZalecenia->setObjectName(QStringLiteral("SpeedButtonDrukujZalecenia"));
    const QIcon drukarka = QIcon::fromTheme(QStringLiteral("document-print"));
    if (drukarka.isNull())
        SpeedButtonDrukujZalecenia->setText(QStringLiteral("Drukuj"));
    else
        SpeedButtonDrukujZalecenia->setIcon(drukarka);
    if (QBoxLayout* z = UkladZ(AdvOfficePagerOpis->layout(), SpeedButton2))
        z->insertWidget(z->indexOf(SpeedButton2) + 1, SpeedButtonDrukujZalecenia);
    connect(SpeedButtonDrukujZalecenia, &QToolButton::clicked, this,
            [this] { DrukujZalecenia(SpeedButtonDrukujZalecenia); });

    // "Drukuj" of the prescription pages, in their corner with the drugs dictionary.
    SpeedButton7 = new QToolButton;
    SpeedButton7->setObjectName(QStringLiteral("SpeedButton7"));
    SpeedButton7->setText(QStringLiteral("Drukuj"));
    // The tab widget hides the corner widget it lets go of: the dictionary button moves over afterwards.
    auto* naroznik = new QWidget(PageControlListaRecept);
    auto* r = new QHBoxLayout(naroznik);
    r->setContentsMargins(0, 0, 0, 0);
    r->addWidget(SpeedButton7);
    PageControlListaRecept->setCornerWidget(naroznik, Qt::TopRightCorner);
    r->addWidget(SpeedButton3);
    SpeedButton3->setVisible(true);
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { DrukujRecepte(SpeedButton7); });
}

bool TFormDaneWizyty::ZapiszPrzedWydrukiem()
{
    // A failed check or a failed write leaves nothing saved to print. A visit the platform deletes is read
    // only: what is stored is printed as it is, whatever a check of today's rules would say of it.
    if (IdWizyty != -1 && StatusZMWizyty(false, false, false, true))
        return true;
    return SprawdzDane() && ZapiszDane();
}

QString TFormDaneWizyty::KodUprawnien() const { return mir::wizyta::KodUprawnien(AdvEditeWusStatus->text()); }

QStringList TFormDaneWizyty::KodyWizytyDoDokumentu()
{
    if (MirDM)
        WczytajSlownikRozpoznan(*MirDM, IdStanowiska, Komunikaty);
    return mir::wizyta::PodzielKody(KodyRozpoznan(false, QStringLiteral(", ")));
}

// ---- description, recommendations, prescription

void TFormDaneWizyty::SpeedButton9Click(QObject*)
{
    uslugi::TFormWizyty* g = Gabinet();
    if (!ZapiszPrzedWydrukiem())
        return;
    if (uslugi::TFormCreateWydruk* f = Druk())
        f->IdWizytyDokumentacji = IdWizyty;
    WyczyscDolaczenie();
    g->WydrukOpisuWizyty(true, false, false, false, QString());
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::DrukOpisBadani(QObject*)
{
    uslugi::TFormWizyty* g = Gabinet();
    if (!ZapiszPrzedWydrukiem())
        return;
    g->WydrukOpisuWizyty(false, false, false, false, QString());
}

void TFormDaneWizyty::DrukujZalecenia(QObject*)
{
    uslugi::TFormWizyty* g = Gabinet();
    if (IdWizyty == -1 && !ZapiszPrzedWydrukiem())
        return;
    int wizytaKopii = IdWizyty;
    int pacjentKopii = TylkoDoOdczytu ? -1 : IdPacjenta();
    if (!Ust.ZaleceniaJakOpis) {
        wizytaKopii = -1;
        pacjentKopii = -1;
    }
    CelKopii(wizytaKopii, pacjentKopii, QStringLiteral("Zalecenia"));
    WyczyscDolaczenie();
    if (!ZapiszDane())
        return;
    if (RodzajFormularza != 4 && !Ust.ZaleceniaJakOpis) {
        g->WydrukRecepty(false, MemoZalecenia->toPlainText(), KodUprawnien());
        OdswiezDokumentacjePoWydruku();
        return;
    }
    g->WydrukOpisuWizyty(true, true, false, false, QString());
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::DrukujRecepte(QObject*)
{
    uslugi::TFormWizyty* g = Gabinet();
    if (!ZapiszPrzedWydrukiem())
        return;
    CelKopii(-1, -1, QString());
    QPlainTextEdit* const recepty[] = {MemoRecepta1, MemoRecepta2, MemoRecepta3, MemoRecepta4};
    QPlainTextEdit* memo = nullptr;
    const QWidget* strona = PageControlListaRecept->currentWidget();
    for (int i = 0; i < 4 && strona; ++i)
        if (strona->objectName() == QStringLiteral("TabSheetRecepta%1").arg(i + 1))
            memo = recepty[i];
    if (!memo)
        return;
    if (memo->toPlainText().trimmed().isEmpty()) {
        K().Pokaz(QStringLiteral("Recepta nie zawiera żadnych leków"));
        return;
    }
    g->WydrukRecepty(true, memo->toPlainText(), KodUprawnien());
}

// ---- documents of "Inne wydruki" printed by the office window

void TFormDaneWizyty::MPDrukujKarteClick(QObject*) { DokumentGabinetu(*this, &uslugi::TFormWizyty::DrukujKarte); }

void TFormDaneWizyty::Owiadczenienawykonaniezabiegu1Click(QObject*)
{
    DokumentGabinetu(*this, &uslugi::TFormWizyty::Owiadczenienawykonaniezabiegu1Click);
}

void TFormDaneWizyty::Listownik1Click(QObject*) { DokumentGabinetu(*this, &uslugi::TFormWizyty::Listownik1Click); }

void TFormDaneWizyty::Szkicownik1Click(QObject*) { DokumentGabinetu(*this, &uslugi::TFormWizyty::Szkicownik1Click); }

void TFormDaneWizyty::Zawiadczenielekraskie1Click(QObject*)
{
    Tekst(Wpis("TFormZaswiadczenieLekarskie"), "MemoRozpoznanie",
          mir::wizyta::ZKlinicznym(KodyRozpoznan(false, QStringLiteral(", ")), Ust.gRKKopiuj,
                                   RozpoznaniaWlasneDoDokumentu()));
    DokumentGabinetu(*this, &uslugi::TFormWizyty::Zawiadczenielekraskie1Click);
}

void TFormDaneWizyty::dopracownidiagnostycznej1Click(QObject*, int tag)
{
    const QStringList kody = KodyWizytyDoDokumentu();
    uslugi::FormularzWpisu* s = Wpis("TFormSkierowanie");
    Tekst(s, "MemoRozpoznanie", mir::wizyta::NazwyKodow(kody, SlownikRozpoznan).join(QLatin1Char('\n')));
    Tekst(s, "MemoRozpoznanieKod", kody.join(QStringLiteral(", ")));
    Tekst(s, "MemoCel", OpisDoDokumentu(true));
    if (uslugi::TFormWizyty* g = Gabinet())
        g->dopracownidiagnostycznej1Click(tag);
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::Kartainformacyjna1Click(QObject*)
{
    if (IdWizyty == -1 && !ZapiszPrzedWydrukiem())
        return;
    const QStringList kody = KodyWizytyDoDokumentu();
    uslugi::FormularzWpisu* k = Wpis("TFormKartaInformacyjna");
    Tekst(k, "MemoRozpoznanie", mir::wizyta::KodyZNazwami(kody, SlownikRozpoznan).join(QLatin1Char('\n')));
    Tekst(k, "MemoTresc", OpisDoDokumentu(false));
    Tekst(k, "MemoZalecenia", ZaleceniaDoDokumentu());
    Tekst(k, "MemoRozpoznanieWlasne", RozpoznaniaWlasneDoDokumentu());
    Tekst(k, "MemoBadaniaWykonane", MirDM ? OpisProcedurWizyty(*MirDM, false, IdWizyty, -1) : QString());
    DokumentGabinetu(*this, &uslugi::TFormWizyty::Kartainformacyjna1Click);
}

void TFormDaneWizyty::Maazgodanazabieg1Click(QObject*)
{
    const QStringList kody = KodyWizytyDoDokumentu();
    Tekst(Wpis("TFormZgodaMala"), "MemoRozpoznanie",
          mir::wizyta::KodyZNazwami(kody, SlownikRozpoznan).join(QLatin1Char('\n')));
    DokumentGabinetu(*this, &uslugi::TFormWizyty::Maazgodanazabieg1Click);
}

// ---- referral shortcuts

void TFormDaneWizyty::Informacjadlalekarzakierujcego1Click(QObject*)
{
    uslugi::FormularzWpisu* f = Wpis("TFormInformacjaDlaLekarzaKierujacego");
    Tekst(f, "MemoRozpoznanieKod", KodyRozpoznan(false, QStringLiteral(", ")));
    Tekst(f, "MemoOpis", Ust.gRKKopiuj ? RozpoznaniaWlasneDoDokumentu() : QString());
    Tekst(f, "farmakoterapia", mir::wizyta::Farmakoterapia(ZaleceniaDoDokumentu()));
    DokumentGabinetu(*this, &uslugi::TFormWizyty::Informacjadlalekarzakierujcego1Click);
}

void TFormDaneWizyty::nabadanieTK1Click(QObject*)
{
    SkierowanieZWizyty(*this, "TFormSkierowanieTK", "DaneKliniczne", [](uslugi::TFormWizyty& g) { g.DopracowniTK1Click(); });
}

void TFormDaneWizyty::nabadanieRM1Click(QObject*, int tag)
{
    SkierowanieZWizyty(*this, "TFormSkierowanieRezonans", "historiachoroby",
                       [tag](uslugi::TFormWizyty& g) { g.nabadanierezonanesemmagnetycznym1Click(tag); });
}
