// The office window's "Karta pacjenta" through the program's own print services, the visit-reports dialog
// a recording fake: the preview receives the card, which is written to PDF and read back by pdftotext.
#include "patients/BazaPacjentow.h"

#include "common/FakeUslugi.h"
#include "common/PodgladDoPdf.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/stanowiska/Stanowiska.h"
#include "patients/ui/TFormWizyty.h"
#include "print/EksportPDF.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/WyjscieWydruku.h"
#include "print/ui/UslugiWydrukowImpl.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtGui/QAction>
#include <QtWidgets/QPlainTextEdit>

using pacjenci_test::BazaPacjentow;

namespace {

using wspolne::PodgladDoPdf;

// The card is printed from several program-wide objects: settings, folders, station lists, the
// print form and the patients query. SetUp fills them before the window is made, and the test then
// needs only the dialog's answers and the menu action.
class KartaPacjentaPdf : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        // A fatal failure in the base SetUp returns only from that method, so it has to be asked
        // for here before going on.
        ASSERT_FALSE(HasFatalFailure());
        stareUst = Ust;
        // Starts from default settings, so that nothing left by another test changes the printed
        // lines.
        Ust = Ustawienia();
        Ust.PokazDaneWNaglowku = false;
        stareFoldery = mir::Foldery();
        mir::Foldery().FolderDanych = katalog.path() + QStringLiteral("/dane/");
        mir::Foldery().FolderKonfiguracji = katalog.path() + QStringLiteral("/konf/");
        QDir().mkpath(mir::Foldery().FolderDanych);
        QDir().mkpath(mir::Foldery().FolderKonfiguracji);
        // This global is a separate value from the one in Foldery() and has to name the same
        // folder.
        FolderDanych = mir::Foldery().FolderDanych;
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        MirStanowisko st;
        // The same number 1 is used by the visits inserted below and by the window's IdStanowiska.
        st.IDST = 1;
        st.NAZWA = QStringLiteral("Gabinet 1");
        st.TYP = QStringLiteral("USG");
        st.podpis = QStringLiteral("dr Jan Lekarz");
        ListaWszystkichStanowisk.Dodaj(st);
        ListaStanowisk.Dodaj(st);
        TFormUstawienia& u = Okno<TFormUstawienia>();
        u.MemoNaglowek->setPlainText(QStringLiteral("Gabinet lekarski\nul. Długa 5"));
        u.MemoStopkaUser->setPlainText(QStringLiteral("Stopka użytkownika"));
        mir::druk::ZarejestrujCzcionki();

        drukowanie = std::make_unique<UslugiWydrukowImpl>();
        // The registry gets a bare pointer; drukowanie stays the owner and has to outlive the
        // printing.
        RejestrUslug().wydruki = drukowanie.get();
        // The preview writes the card to this path, and Linie reads the same one back.
        podglad.plik = katalog.filePath(QStringLiteral("karta.pdf"));
        ::FormCreateWydruk().ZrodloPodgladu = [this]() -> mir::druk::OknoPodgladu* { return &podglad; };
        ::FormCreateWydruk().ZrodloNaglowka = [] { return Okno<TFormUstawienia>().MemoNaglowek->toPlainText(); };

        anna = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")},
                        {QStringLiteral("IMIE"), QStringLiteral("Anna")},
                        {QStringLiteral("PESEL"), QStringLiteral("86010112340")},
                        {QStringLiteral("KARTA"), QStringLiteral("N-1")},
                        {QStringLiteral("ADRES"), QStringLiteral("Kraków")}});
        // Three visits on different days, so that both the date limit and the order show in the
        // print. The prescription text carries the visit's name, which ties each one to its visit.
        for (const auto& [data, nazwa] : {std::pair{"2026-01-05 10:00:00", "Pierwsza"}, std::pair{"2026-02-01 10:00:00", "Druga"},
                                          std::pair{"2026-03-10 10:00:00", "Trzecia"}})
            E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, NazwaWizyty, recepta) "
                             "values (?,?,1,?,?)"),
              {anna, QString::fromLatin1(data), QString::fromLatin1(nazwa), QStringLiteral("Lek ") + QString::fromLatin1(nazwa)});

        okno = std::make_unique<TFormWizyty>();
        okno->Komunikaty = &komunikaty;
        okno->IdStanowiska = 1;
        mir::TADOQuery& p = dm->ADOQPacjenci;
        p.Close();
        p.SetSQL(QStringLiteral("select * from kartoteka"));
        p.SetParams({});
        p.Open();
        // The window is not given the patient's number; it is the current row of this shared query
        // that points to the patient.
        ASSERT_TRUE(p.Locate(QStringLiteral("IDKARTY"), anna));
    }
    void TearDown() override
    {
        // The window goes first, while the messages and print services it uses still exist. The
        // print form's sources are cleared next, since one of them refers to this fixture's
        // preview.
        okno.reset();
        ::FormCreateWydruk().ZrodloPodgladu = nullptr;
        ::FormCreateWydruk().ZrodloNaglowka = nullptr;
        drukowanie.reset();
        dm->ADOQPacjenci.Close();
        dm->ADOQuery.Close();
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        Ust = stareUst;
        mir::Foldery() = stareFoldery;
        // The base comes last, after the queries on its database are closed.
        BazaPacjentow::TearDown();
    }
    QStringList Linie() { return wspolne::LiniePdf(podglad.plik); }

    // SetUp puts the program's own print services in the registry, while the reports dialog is
    // still answered by this fake.
    FakeUslugi uslugi;
    std::unique_ptr<UslugiWydrukowImpl> drukowanie;
    PodgladDoPdf podglad;
    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<TFormWizyty> okno;
    Ustawienia stareUst;
    mir::FolderyProgramu stareFoldery;
    int anna = -1;
};

TEST_F(KartaPacjentaPdf, ZMenuPodrecznego)
{
    fake::FormRaportZestawienie& dialog = uslugi.statystyki.formRaportZestawienie;
    // The value 1 is QDialog::Accepted, as if the user had confirmed the dialog.
    dialog.wynikShowModal = 1;
    // The limit includes its own day: the visit of 1 February stays and that of 5 January drops
    // out.
    dialog.wynik.DataOd = QDate(2026, 2, 1);
    // Newest first, so the March visit gets number 1 and the February one number 2.
    dialog.wynik.Rosnaco = false;
    dialog.wynik.Opcje.Recepty = true;
    dialog.wynik.Opcje.PokazNumerKarty = true;
    okno->MPDrukujKarte->trigger();
    // Fatal, because without a preview there is no PDF to read.
    ASSERT_EQ(podglad.pokazan, 1);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
    // Comparing the whole list also proves what is missing, such as the January visit. The e-mail
    // and telephone labels stand alone because the patient was entered without them.
    EXPECT_EQ(Linie(), QStringList({QStringLiteral("Gabinet lekarski"), QStringLiteral("ul. Długa 5"),
                                    QStringLiteral("Karta: N-1"), QStringLiteral("Pacjent: Nowak Anna"),
                                    QStringLiteral("PESEL: 86010112340"), QStringLiteral("Adres: Kraków"),
                                    QStringLiteral("Płeć: Żeńska"), QStringLiteral("E-mail:"), QStringLiteral("Telefon:"),
                                    QStringLiteral("Wydruk za okres: od 01-02-2026"),
                                    QStringLiteral("LP Data wizyty Informacje o wizycie"),
                                    QStringLiteral("1 10-03-2026 Trzecia"), QStringLiteral("Wystawiono receptę na:"),
                                    QStringLiteral("Lek Trzecia"), QStringLiteral("2 01-02-2026 Druga"),
                                    QStringLiteral("Wystawiono receptę na:"), QStringLiteral("Lek Druga"),
                                    QStringLiteral("Stopka użytkownika -- Strona 1 z 1 --")}));
}

}  // namespace
