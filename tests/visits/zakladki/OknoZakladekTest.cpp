// The visit window's examination tabs, patient sections and notes, consents, clipboard texts, pregnancy line,
// BMI and sending, over a database made from the program's template and the fakes of the other windows.
#include "common/UruchomProgram.h"
#include "visits/OknoWizytyBaza.h"
#include "data/widgets/Kontrolki.h"
#include "data/raport/RaportForm.h"
#include "data/util/Pliki.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "visits/TekstyUSG.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace {

// Drives the visit window through its public controls and checks what reaches the widgets, the
// database, the layout file, the clipboard and the recorded calls of the fake windows. SetUp
// builds a database and one window, then redirects the program's global paths into the test's
// folder. A test opens a visit in that window with Nowa (new) or Edytuj (stored, usually inserted
// by Wizyta), acts, and compares. One window may be opened several times in a test, so state left
// from an earlier opening is tested too. TearDown must put the globals back, because they outlive
// the fixture.
class OknoZakladek : public wspolne::OknoWizytyBaza {
protected:
    OknoZakladek() : OknoWizytyBaza(QByteArrayLiteral("klucz zakladek")) {}
    void SetUp() override
    {
        // An ASSERT inside a helper returns from that helper alone. The wrapper stops SetUp as
        // well, so nothing below runs on a half-made database.
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        // Foldery() gives access to shared global state. The copy has to be taken before the next
        // line changes the data folder, or TearDown would restore the test's own path.
        zapisaneFoldery = mir::Foldery();
        mir::Foldery().FolderDanych = m_katalog.path() + QStringLiteral("/dane/");
        ASSERT_TRUE(QDir().mkpath(mir::Foldery().FolderDanych + QStringLiteral("dokumentacja")));
        // Section heights are written to the file named by this global. Pointing it into the
        // test's folder starts each test without a stored layout and lets SekcjeWPlikuUkladu read
        // the result. The 80 set below is the default height that the section tests expect as a
        // literal.
        PlikSekcji = m_katalog.filePath(QStringLiteral("mirovel_sekcje.ini"));
        TFormDaneWizyty::DomyslnaWysokoscSekcji = 80;
        for (int id : {1, 3}) {
            MirStanowisko st = NoweStanowisko(id, QStringLiteral("Gabinet %1").arg(id));
            st.prawa = QString(25, QLatin1Char('1'));
            DodajStanowisko(st);
        }
        // Later tests expect exactly these values: the number in the clipboard entries, the
        // address in the e-mail calls and the telephone in the SMS calls. The patient query is
        // closed and opened afterwards, because rows it fetched before the update would still hold
        // the old values.
        E("update kartoteka set pesel = '85010112345', email = 'anna@example.org', telefon = '600100200'"
          " where IDKARTY = 1");
        dm.ADOQPacjenci.Close();
        dm.ADOQPacjenci.Open();
        UtworzOkno();
        // The window asks this function for the current date. Fixing it makes the pregnancy test
        // repeatable: from 4 November to 14 December 2026 are 40 days.
        okno->Dzisiaj = [] { return QDate(2026, 12, 14); };
    }
    // The base class tears down first, while the globals still point into the test's folder. Only
    // then do the saved folders return, the section file name become empty and the default height
    // go back to 0.
    void TearDown() override
    {
        OknoWizytyBaza::TearDown();
        mir::Foldery() = zapisaneFoldery;
        PlikSekcji.clear();
        TFormDaneWizyty::DomyslnaWysokoscSekcji = 0;
    }

    // Inserts a stored visit of patient 1 at station 3 and returns its id, read as the highest
    // IDWIZYTY, so it relies on new ids being larger than the existing ones. The recommendations
    // are made for the SMS test: they hold a hyphen, a CRLF line break and three PIN codes, one of
    // them twice.
    int Wizyta(const QString& opis, int rodzaj = 1)
    {
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, OPIS, ZALECENIA, NazwaWizyty, idstanowisko,"
                         " typ_wizyty, ZMTypZdarzenia, ZMStatus) values (1, '2026-03-10 00:00:00', ?, ?, 'Porada', 3, ?, '4 Porada', 0)"),
          {opis, QStringLiteral("Lek - 2x dziennie PIN900001\r\nPowtórka PIN100002, PIN900001"), rodzaj});
        return W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
    }
    // Opens a stored visit. The cursors go to its row first, and the station, reservation and
    // read-only flag are set before Przygotuj, which is called last. Calling it again reopens the
    // visit in the same window, which tests use to start from an unchanged state.
    void Edytuj(int id, bool tylkoDoOdczytu = false)
    {
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        okno->IdStanowiska = 3;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = tylkoDoOdczytu;
        okno->UstawDanePacjenta(QString(), 0);
        okno->Przygotuj(0, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    }
    // Opens a new visit: the same order as Edytuj, but the visit cursor gets -1 instead of an id,
    // and Przygotuj gets the kind and true. In these tests kind 2 is the gynaecological visit and
    // kind 3 the cosmetic one.
    void Nowa(int rodzaj)
    {
        ASSERT_NO_FATAL_FAILURE(UstawKursory(-1));
        okno->IdStanowiska = 3;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = false;
        okno->UstawDanePacjenta(QString(), 0);
        okno->Przygotuj(rodzaj, true, QStringLiteral("Porada"), QString(), 0, 0, QString(), QString(), 0, QString(),
                        QString());
    }
    // Builds a visit description with the program's own form writer, so that stored examinations
    // have the format the window reads back. Field names are plain Latin-1, while values are UTF-8
    // because they carry Polish letters.
    static QString Formularz(std::initializer_list<std::pair<const char*, const char*>> pozycje)
    {
        mir::RaportForm f;
        for (auto [n, w] : pozycje)
            mir::DodajPoleRaportu(f, QString::fromLatin1(n), QString::fromUtf8(w));
        return mir::ZamienRaportNaTekst(f);
    }
    QStringList Wysylanie() const { return uslugi.Wywolania(QStringLiteral("TFormSendEmail::")); }
    template <class T>
    T* Kontrolka(const char* nazwa) const
    {
        return okno->findChild<T*>(QLatin1String(nazwa));
    }
    // Imitates a user's choice. QComboBox sends activated only for user actions, not for
    // setCurrentIndex, so the signal is emitted by hand. Without it the change would look like one
    // made while a visit is being loaded, and the description would stay as it was.
    void WybierzUSG(const QString& rodzaj)
    {
        const int i = okno->GIN_USG_RB->findText(rodzaj);
        okno->GIN_USG_RB->setCurrentIndex(i);
        emit okno->GIN_USG_RB->activated(i);
    }

    mir::FolderyProgramu zapisaneFoldery;
};

TEST_F(OknoZakladek, PolaStronBadan)
{
    // The order of the rows matters: each is compared with the control at the same position in
    // KontrolkiStronBadan(). Tag -200 marks the GIN_ fields and -300 the KOS ones. List entries
    // are compared exactly and in order, including the empty first entry that many combos have.
    const struct {
        const char* nazwa;
        int tag;
        const char* klasa;
        QStringList pozycje;
    } pola[] = {
        {"GIN_WYWIAD_PZ", -200, "TLabeledEdit", {}},
        {"GIN_WYWIAD_OM", -200, "TLabeledEdit", {}},
        {"GIN_WYWIAD_PO", -200, "TLabeledEdit", {}},
        {"GIN_WYWIAD_AB", -200, "TLabeledEdit", {}},
        {"GIN_WYWIAD_UC", -200, "TLabeledEdit", {}},
        {"GIN_WYWIAD_CH", -200, "TLabeledEdit", {}},
        {"GIN_BADANIE_TA", -200, "TAdvComboBox", {"czysta", "z ektopią"}},
        {"GIN_BADANIE_WY", -200, "TAdvComboBox", {"typowa", "patologiczna"}},
        {"GIN_BADANIE_MA", -200, "TMemo", {}},
        {"GIN_BADANIE_OP", -200, "TAdvComboBox", {"niebadalne", "badalne "}},
        {"GIN_ZALECENIA_PR", -200, "TLabeledEdit", {}},
        {"GIN_ZALECENIA_WR", -200, "TLabeledEdit", {}},
        {"GIN_ZALECENIA_ZWOD", -200, "TLabeledEdit", {}},
        {"GIN_ZALECENIA_ZWDO", -200, "TLabeledEdit", {}},
        {"GIN_ZALECENIA_WS", -200, "TLabeledEdit", {}},
        {"GIN_USG_RB", -200, "TAdvComboBox", mir::wizyta::RodzajeUSG()},
        {"GIN_USG_OPIS", -200, "TMemo", {}},
        {"KOS_ROZ_RC", -300, "TAdvComboBox", {"", "tłusta", "mieszana", "sucha"}},
        {"KOS_ROZ_WR", -300, "TAdvComboBox", {"", "skłonnośc do alergii", "odwodniona", "naczynka"}},
        {"KOS_ROZ_KC", -300, "TAdvComboBox", {"", "blada", "prawidłowa", "przebarwienia"}},
        {"KOS_ROZ_PS", -300, "TAdvComboBox", {"", "z utlenioną keratyną", "rozszerzone", "niewidoczne"}},
        {"KOS_ROZ_NS", -300, "TAdvComboBox", {"", "dobre", "słabe"}},
        {"KOS_ROZ_NM", -300, "TAdvComboBox", {"", "dobre", "słabe"}},
        {"KOS_ROZ_KT", -300, "TAdvComboBox", {"", "dobre", "słabe"}},
        {"KOS_ROZ_ZM", -300, "TAdvComboBox", {"", "mimiczne wokół oczu", "bruzdy na czole", "głębokie zmarszczki"}},
        {"KOS_ROZ_TR", -300, "TLabeledEdit", {}},
        {"KOS_ROZ_IN", -300, "TAdvComboBox", {"", "zaskórniaki", "cysty", "grudki", "krostki"}},
        {"KOS_ROZ_MW", -300, "TLabeledEdit", {}},
        {"KOS_ANO_RB", -300, "TLabeledEdit", {}},
        {"KOS_ANO_ZM", -300, "TLabeledEdit", {}},
        {"KOS_ANO_UD", -300, "TLabeledEdit", {}},
        {"KOSM_DZ", -300, "TMemo", {}},
        {"KOSM_ZK", -300, "TMemo", {}},
        {"KOS_ZAB_TWARZ_L", -300, "TCheckListBox",
         {"Nawilżający", "Odżywczy", "Rozświetlający", "Liftingujący", "Dla c. wrażliwej", "Czyszczenie",
          "Do skóry naczynkowej", "Ujędrniający"}},
        {"KOS_ZAB_TWARZ_O", -300, "TCheckListBox", {"Ylang Ylang", "Iris", "Neroli", "Rose D'Orient", "Angelique"}},
        {"KOS_ZAB_TWARZ_M", -300, "TCheckListBox",
         {"Oczyszczająca", "Ziołowa z glinką", "Regenerująca", "Przeciwzmarszczkowa", "Nawilżająca"}},
        {"KOS_ZAB_CIALO", -300, "TCheckListBox", {"Nawilżający", "Anty-celulitowy", "Modelujący", "Peeling owocowy"}},
        {"KOS_ZAB_KWASY", -300, "TCheckListBox", {"TCA", "Salicylowy", "Migdałowy", "Glikolowy"}},
        {"KOS_ZAB_KWASY_D", -300, "TCheckListBox", {"peeling kaw.", "mikro", "ampułki", "serum", "maska"}},
        {"KOS_ZAB_INNE", -300, "TCheckListBox",
         {"Mikrodermabrazja", "Endermologia - twarz", "Endermologia - ciało", "Mezoterapia bezigłowa",
          "Radiofrekwencja"}},
        {"KOS_WYW_OS", -300, "TLabeledEdit", {}},
        {"KOS_WYW_CH", -300, "TLabeledEdit", {}},
        {"KOS_WYW_UL", -300, "TLabeledEdit", {}},
        {"KOS_PIE_ZT", -300, "TAdvComboBox", {"", "mydło", "żel", "mleczko", "tonic"}},
        {"KOS_PIE_PI", -300, "TAdvComboBox", {"", "serum", "krem D", "krem N", "olejek", "fluid"}},
    };
    QStringList kolejnosc;
    for (QWidget* w : okno->KontrolkiStronBadan())
        kolejnosc << w->objectName();
    // Must stop the test on a mismatch, because the loop below indexes kolejnosc with the table's
    // positions. A control added to a page needs its row here.
    ASSERT_EQ(kolejnosc.size(), static_cast<int>(std::size(pola)));
    for (size_t i = 0; i < std::size(pola); ++i) {
        const auto& p = pola[i];
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(kolejnosc[static_cast<int>(i)], QLatin1String(p.nazwa));
        QWidget* w = Kontrolka<QWidget>(p.nazwa);
        ASSERT_TRUE(w);
        EXPECT_EQ(Tag(w), p.tag);
        EXPECT_EQ(KlasaVcl(w), QLatin1String(p.klasa));
        // Stays empty for edits and memos, which matches the {} in their rows. A text field that
        // became a list with entries would therefore fail too.
        QStringList pozycje;
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            EXPECT_TRUE(c->isEditable());
            for (int j = 0; j < c->count(); ++j)
                pozycje << c->itemText(j);
        } else if (auto* l = qobject_cast<QListWidget*>(w)) {
            for (int j = 0; j < l->count(); ++j) {
                pozycje << l->item(j)->text();
                EXPECT_TRUE(l->item(j)->flags() & Qt::ItemIsUserCheckable);
            }
        }
        EXPECT_EQ(pozycje, p.pozycje);
    }

    // A new gynaecological visit starts with the standard uterus finding; its save names the form.
    Nowa(2);
    EXPECT_EQ(okno->GIN_BADANIE_MA->toPlainText(), QStringLiteral("Macica prawidłowej wielkości i ruchomości."));
    // An edit made through the widget, so the save below has a filled field whose name can be
    // looked for in the stored description.
    okno->GIN_WYWIAD_OM->setText(QStringLiteral("01-03-2026"));
    ASSERT_TRUE(okno->ZapiszDane());
    const QString opis = Narzedziem(QStringLiteral("select OPIS from wizyty where IDWIZYTY = %1").arg(okno->IdWizyty));
    EXPECT_TRUE(opis.contains(QStringLiteral("GIN_WYWIAD_OM"))) << opis.toStdString();
    EXPECT_TRUE(opis.contains(QStringLiteral("FORM_GIN"))) << opis.toStdString();
    // The description holds the fields of the visit's own kind. A KOS_ name here would mean that
    // the cosmetic page was written into a gynaecological visit.
    EXPECT_FALSE(opis.contains(QStringLiteral("KOS_"))) << opis.toStdString();

    // A cosmetic visit's ticks come back.
    const int id = Wizyta(Formularz({{"KOS_ZAB_KWASY", "TCA|Migdałowy"}, {"KOS_ROZ_RC", "sucha"}, {"FORM_TYPE", "FORM_KOSM"}}), 3);
    // Ticked entries are stored in one field, joined with a bar. "TCA|Migdałowy" must tick items 0
    // and 2 of TCA, Salicylowy, Migdałowy, Glikolowy and leave item 1 unticked.
    Edytuj(id);
    EXPECT_EQ(okno->KOS_ZAB_KWASY->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(okno->KOS_ZAB_KWASY->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(okno->KOS_ZAB_KWASY->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(okno->KOS_ROZ_RC->currentText(), QStringLiteral("sucha"));
    // Filling the controls from the database sets the same check states and texts as a user would,
    // yet must not count as an edit. Otherwise every opened visit would offer to be saved.
    EXPECT_FALSE(okno->ButtonZapisz->isEnabled());
}

TEST_F(OknoZakladek, TekstyWzorcoweUSG)
{
    Nowa(2);
    // Goes through all kinds in one window, so each choice after the first replaces the template
    // text of the previous kind. An unedited template gives way without a question, which the
    // empty list of questions after the loop confirms.
    for (const QString& rodzaj : mir::wizyta::RodzajeUSG()) {
        SCOPED_TRACE(rodzaj.toStdString());
        WybierzUSG(rodzaj);
        EXPECT_EQ(okno->GIN_USG_OPIS->toPlainText(), mir::wizyta::LinieUSG(rodzaj).join(QLatin1Char('\n')));
    }
    EXPECT_TRUE(komunikaty.pytania.isEmpty());

    // A built-in text edited by hand is the user's: the question comes first, and "No" keeps it.
    okno->GIN_USG_OPIS->setPlainText(QStringLiteral("Płód żywy, EFW 500 g"));
    // The fake message window answers questions with this flag. "No" must leave the typed text,
    // while the same choice after "Yes" below replaces it with the 11 lines of the template.
    komunikaty.odpowiedz = false;
    WybierzUSG(QStringLiteral("12 tydzień"));
    EXPECT_EQ(komunikaty.pytania, QStringList{QStringLiteral("|Zastąpić wpisany opis badania USG tekstem wzorcowym?")});
    EXPECT_EQ(okno->GIN_USG_OPIS->toPlainText(), QStringLiteral("Płód żywy, EFW 500 g"));
    komunikaty.odpowiedz = true;
    WybierzUSG(QStringLiteral("12 tydzień"));
    EXPECT_EQ(okno->GIN_USG_OPIS->toPlainText().split(QLatin1Char('\n')).size(), 11);
    EXPECT_EQ(komunikaty.pytania.size(), 2);

    // The same kind again restores its text; a kind typed into the combo acts as chosen, other text does nothing.
    okno->GIN_USG_OPIS->clear();
    // The description is empty now, so there is nothing of the user's to lose. The number of
    // questions stays at 2 to the end of this block.
    WybierzUSG(QStringLiteral("12 tydzień"));
    EXPECT_EQ(okno->GIN_USG_OPIS->toPlainText(), mir::wizyta::LinieUSG(QStringLiteral("12 tydzień")).join(QLatin1Char('\n')));
    okno->GIN_USG_RB->lineEdit()->clear();
    // The keys go to the combo's line edit one at a time, and no list entry is picked. Once the
    // text names a kind, its template is inserted. The " x" typed next makes a text that matches
    // no kind, so the description stays.
    QTest::keyClicks(okno->GIN_USG_RB->lineEdit(), QStringLiteral("ginekologiczne"));
    EXPECT_EQ(okno->GIN_USG_OPIS->toPlainText(), mir::wizyta::LinieUSG(QStringLiteral("ginekologiczne")).join(QLatin1Char('\n')));
    QTest::keyClicks(okno->GIN_USG_RB->lineEdit(), QStringLiteral(" x"));
    EXPECT_EQ(okno->GIN_USG_OPIS->toPlainText(), mir::wizyta::LinieUSG(QStringLiteral("ginekologiczne")).join(QLatin1Char('\n')));
    EXPECT_EQ(komunikaty.pytania.size(), 2);

    // Setting the list from code (a visit being loaded) leaves the description alone.
    okno->GIN_USG_OPIS->setPlainText(QStringLiteral("opis"));
    // No activated signal is emitted here, in contrast to WybierzUSG. If the window reacted to
    // every index change, loading a visit would overwrite its stored description with a template.
    okno->GIN_USG_RB->setCurrentIndex(0);
    EXPECT_EQ(okno->GIN_USG_OPIS->toPlainText(), QStringLiteral("opis"));
}

TEST_F(OknoZakladek, ZaznaczenieNaLiscieWlaczaZapisz)
{
    const int id = Wizyta(Formularz({{"KOS_ROZ_RC", "sucha"}, {"FORM_TYPE", "FORM_KOSM"}}), 3);
    // In both modes the tick sets Zmieniono, but Save becomes available in the editable visit
    // alone. The ASSERT inside the loop shows that reopening had disabled the button, so the
    // second pass does not inherit it from the first.
    for (bool tylkoDoOdczytu : {false, true}) {
        SCOPED_TRACE(tylkoDoOdczytu);
        Edytuj(id, tylkoDoOdczytu);
        ASSERT_FALSE(okno->ButtonZapisz->isEnabled());
        okno->KOS_ZAB_INNE->item(2)->setCheckState(Qt::Checked);
        EXPECT_TRUE(okno->Zmieniono);
        EXPECT_EQ(okno->ButtonZapisz->isEnabled(), !tylkoDoOdczytu);
    }
    // Each way of editing starts from a freshly opened visit. Without reopening, Save would still
    // be enabled from the previous change and the check would prove nothing.
    Edytuj(id);
    okno->KOSM_DZ->setPlainText(QStringLiteral("krem"));
    EXPECT_TRUE(okno->ButtonZapisz->isEnabled());
    Edytuj(id);
    // Only the signal is sent and the index is not set, so choosing an entry in the combo is
    // enough to mark the visit as changed.
    emit okno->KOS_PIE_ZT->activated(1);
    EXPECT_TRUE(okno->ButtonZapisz->isEnabled());
}

TEST_F(OknoZakladek, KosmetykaTylkoDoOdczytuNieDajeSieZmienic)
{
    const int id = Wizyta(Formularz({{"KOS_ROZ_RC", "sucha"}, {"FORM_TYPE", "FORM_KOSM"}}), 3);
    // Read-only comes first on purpose: the second pass then shows that opening an editable visit
    // in the same window enables the controls again. The list samples a combo, an edit, a memo and
    // a tick list, and a dictionary button that would otherwise insert text.
    for (bool tylkoDoOdczytu : {true, false}) {
        SCOPED_TRACE(tylkoDoOdczytu);
        Edytuj(id, tylkoDoOdczytu);
        for (QWidget* w : std::initializer_list<QWidget*>{okno->KOS_ROZ_RC, okno->KOS_ANO_RB, okno->KOSM_DZ,
                                                          okno->KOS_ZAB_INNE, okno->KOS_WYW_OS, okno->KOS_PIE_ZT,
                                                          okno->SpeedButton13})
            EXPECT_EQ(w->isEnabled(), !tylkoDoOdczytu) << w->objectName().toStdString();
    }
}

TEST_F(OknoZakladek, RachunekOtwieraStroneFakturOnline)
{
    QStringList otwarte;
    // Replaces the real browser with a recorder, and sends messages to the fake. The lambda refers
    // to the local list otwarte, so the opener has to be taken off before the test ends.
    UstawOtwieraczStronFaktur(
        [&](const QString& adres) {
            otwarte << adres;
            return true;
        },
        &komunikaty);
    // An empty address and an http one are refused, each with its own message, and nothing is
    // opened. The third address shows that the scheme is compared without regard to case and that
    // the address is opened exactly as it was entered.
    const struct {
        const char *adres, *otwarty, *komunikat;
    } przypadki[] = {
        {"", "", "Nie zdefiniowana adresu strony WWW do wystawiania faktur (Ustawienia -> Integracja)!"},
        {"http://faktury.example.org/", "",
         "Adres strony WWW do wystawiania faktur musi zaczynać się od [https] (Ustawienia -> Integracja)!"},
        {"HTTPS://faktury.example.org/nowa", "HTTPS://faktury.example.org/nowa", ""},
    };
    Nowa(1);
    ASSERT_NE(okno->SpeedButtonFakturaWWW, nullptr);
    EXPECT_EQ(okno->SpeedButtonFakturaWWW->text(), QStringLiteral("Rachunek"));
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.adres);
        // The window was opened once, before the loop. The button must therefore read the setting
        // at each click and not keep a value from the opening.
        Ust.FakturaWWW = QString::fromUtf8(p.adres);
        otwarte.clear();
        komunikaty.pokazane.clear();
        okno->SpeedButtonFakturaWWW->click();
        EXPECT_EQ(otwarte.join(QLatin1Char('|')), QString::fromUtf8(p.otwarty));
        EXPECT_EQ(komunikaty.pokazane.join(QLatin1Char('|')), QString::fromUtf8(p.komunikat));
    }
    UstawOtwieraczStronFaktur(nullptr, nullptr);
}

TEST_F(OknoZakladek, OpisWizytyNieZmniejszaSieDo90Pikseli)
{
    Nowa(1);
    okno->resize(1200, 820);
    // The panes get real sizes only when the window is laid out, so it has to be shown before the
    // splitter is measured.
    okno->show();
    QSplitter* podzial = okno->SplitterOpisu;
    ASSERT_NE(podzial, nullptr);
    ASSERT_EQ(podzial->widget(0), okno->AdvOfficePagerDane);
    const int razem = podzial->sizes().value(0) + podzial->sizes().value(1);
    // Leaves room for both panes, so that the sizes checked below come from the limit of the upper
    // pane and not from a lack of space.
    ASSERT_GT(razem, 400);
    // Every request up to 90 ends at 91. The 0 matters most: a collapsible splitter pane would
    // disappear at that size. A request above the limit, 150, is then kept unchanged.
    for (int zadana : {0, 40, 90}) {
        podzial->setSizes({zadana, razem - zadana});
        EXPECT_EQ(podzial->sizes().value(0), 91) << zadana;
    }
    podzial->setSizes({150, razem - 150});
    EXPECT_EQ(podzial->sizes().value(0), 150);
    okno->hide();
}

TEST_F(OknoZakladek, SlownikiKosmetyczne)
{
    Nowa(3);
    // The fake dictionary window records each call with its arguments. The comparison covers which
    // dictionary and title each button asks for, and that one click makes one call.
    okno->SpeedButton13->click();
    okno->SpeedButton16->click();
    const QStringList w = uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::WstawZeSlownika"));
    EXPECT_EQ(w, (QStringList{QStringLiteral("TFormSlownikWybor::WstawZeSlownika(SL_KOSM_ZBIEGI_DOMOWE,Domowe zabiegi pielęgnacyjne,false)"),
                              QStringLiteral("TFormSlownikWybor::WstawZeSlownika(SL_KOSM_KOSEMTYKI,Zakupione kosmetyki,false)")}));
}

TEST_F(OknoZakladek, KolkoPrzewijaO15Pikseli)
{
    Nowa(2);
    okno->resize(1000, 600);
    okno->show();
    auto* s = Kontrolka<QScrollArea>("ScrollBoxGinekolog");
    ASSERT_TRUE(s);
    // Two steps of 15 pixels must fit in the scroll range. With a smaller maximum the bar would
    // stop early and the values below would not show the step.
    ASSERT_GT(s->verticalScrollBar()->maximum(), 30);
    // The page is at the top, so there is nothing to scroll up and the handler returns false. The
    // next calls move it 0, 15, 30 and back to 15, returning true each time.
    EXPECT_FALSE(okno->ScrollBoxGinekologMouseWheelUp(s));
    EXPECT_TRUE(okno->ScrollBoxGinekologMouseWheelDown(s));
    EXPECT_TRUE(okno->ScrollBoxGinekologMouseWheelDown(s));
    EXPECT_EQ(s->verticalScrollBar()->value(), 30);
    EXPECT_TRUE(okno->ScrollBoxGinekologMouseWheelUp(s));
    EXPECT_EQ(s->verticalScrollBar()->value(), 15);
    // A wheel turn over an unfocused combo scrolls the page and leaves the finding as it was.
    okno->GIN_BADANIE_TA->setCurrentIndex(0);
    // An angle of -120 is one ordinary notch downwards. A plain QComboBox would move from entry 0
    // to entry 1 on it and silently change the finding. Here the page moves instead, from 15 to
    // 30.
    QWheelEvent kolko(QPointF(5, 5), okno->GIN_BADANIE_TA->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(okno->GIN_BADANIE_TA, &kolko);
    EXPECT_EQ(okno->GIN_BADANIE_TA->currentIndex(), 0);
    EXPECT_EQ(s->verticalScrollBar()->value(), 30);
    okno->hide();
}

TEST_F(OknoZakladek, SekcjeWPlikuUkladu)
{
    Nowa(1);
    ASSERT_TRUE(okno->Przebytechoroby1->isChecked());
    okno->Przebytechoroby1->trigger();  // untick: hide
    // A hidden section is squeezed to a height of 1 instead of being removed. The maximum is
    // accepted as proof too, because the actual height follows only when the layout is applied.
    EXPECT_EQ(okno->PanelSekcji[2]->height() <= 1 || okno->PanelSekcji[2]->maximumHeight() == 1, true);
    // isVisibleTo asks whether the button would be visible if the window were, so the answer does
    // not depend on the window being on the screen.
    EXPECT_FALSE(okno->PrzyciskSekcji[2]->isVisibleTo(okno.get()));
    // Reads the file with Python's parser and not with the code that wrote it, so a format that
    // only the program itself understands would fail. Setting optionxform to str keeps the case of
    // the keys, which configparser otherwise turns to lower case.
    const QString skrypt = QStringLiteral(
        "import configparser, sys\nc = configparser.ConfigParser()\nc.optionxform = str\nc.read(sys.argv[1])\n"
        "print(c.getboolean('Sekcja', '3_2'), c.getint('Height', '3_2'))\n");
    // Parses the file from the disk at each call. The state must therefore be written as soon as
    // the menu item is used, not when the window closes.
    auto czytaj = [&] {
        return QString::fromUtf8(wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython),
                                                         {QStringLiteral("-c"), skrypt, PlikSekcji}))
            .trimmed();
    };
    EXPECT_EQ(czytaj(), QStringLiteral("False 1"));
    okno->Przebytechoroby1->trigger();  // tick again: shown at the default height
    EXPECT_EQ(okno->PanelSekcji[2]->maximumHeight(), 80);
    EXPECT_EQ(czytaj(), QStringLiteral("True 80"));

    // Heights of 0 and 1 come back at the default; a hidden remarks item keeps its section hidden.
    for (int h : {0, 1, -1}) {
        // A height of 1 is what a hidden section has, and -1 is passed where no height is given.
        // Taking either literally would show the section as a strip too thin to use, so both give
        // 80, and so does 0.
        okno->UstawSekcje(true, 1, false, h);
        EXPECT_EQ(okno->PanelSekcji[1]->maximumHeight(), 80) << h;
    }
    okno->UstawSekcje(true, 1, false, 150);
    EXPECT_EQ(okno->PanelSekcji[1]->maximumHeight(), 150);
    // The arrow points up when the section is higher than the default, 150 against 80 here, and
    // down when it is at the default.
    EXPECT_EQ(okno->PrzyciskSekcji[1]->arrowType(), Qt::UpArrow);
    okno->Uwagi1->setVisible(false);
    okno->UstawSekcje(true, 4, false, 120);
    EXPECT_EQ(okno->PanelSekcji[4]->maximumHeight(), 1);
    okno->Uwagi1->setVisible(true);
    okno->UstawSekcje(true, 4, false, 120);
    EXPECT_EQ(okno->PanelSekcji[4]->maximumHeight(), 120);
}

TEST_F(OknoZakladek, PrzyciskSekcjiPowiekszaIPrzywraca)
{
    Nowa(1);
    // The heights 90 to 94 differ from the default and from each other, so the result shows which
    // sections a click resets. Section 3 is then hidden to check that a click elsewhere does not
    // bring it back.
    for (int i = 0; i < 5; ++i)
        okno->UstawSekcje(true, i, false, 90 + i);
    okno->UstawSekcje(false, 3, false, -1);
    okno->PrzyciskSekcji[2]->click();
    // The clicked section grows to 200, the other visible ones drop to 80 whatever they had
    // before, and the hidden one keeps its 1. The second click brings section 2 to 80, not to the
    // 92 it had at first.
    const int poPierwszym[] = {80, 80, 200, 1, 80};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(okno->PanelSekcji[i]->maximumHeight(), poPierwszym[i]) << i;
    EXPECT_EQ(okno->PrzyciskSekcji[2]->arrowType(), Qt::UpArrow);
    EXPECT_EQ(okno->PrzyciskSekcji[0]->arrowType(), Qt::DownArrow);
    okno->PrzyciskSekcji[2]->click();
    EXPECT_EQ(okno->PanelSekcji[2]->maximumHeight(), 80);
    EXPECT_EQ(okno->PrzyciskSekcji[2]->arrowType(), Qt::DownArrow);
    EXPECT_EQ(okno->PanelSekcji[3]->maximumHeight(), 1);
}

TEST_F(OknoZakladek, NotatkiPrywatne)
{
    const QString pusta = QStringLiteral("   <a href=\"change\">Notatki prywatne</a>");
    const QString zTrescia = QStringLiteral("   <a href=\"change\">Notatki prywatne (...)</a>");
    Nowa(1);
    // The closed panel is exactly as high as its label and the open one five times that. Heights
    // are measured from the label because they depend on the font.
    const int h = okno->HTMLabelNotatki->sizeHint().height();
    EXPECT_EQ(okno->HTMLabelNotatki->text(), pusta);
    EXPECT_EQ(okno->PanelNotatkiPrywatne->maximumHeight(), h);
    okno->UstawZmiany(false);
    // One typed character changes the label to the form with "(...)" and enables Save, but the
    // panel stays closed: typing alone does not open it.
    QTest::keyClicks(okno->MemonotatkiPriv, QStringLiteral("k"));
    EXPECT_EQ(okno->HTMLabelNotatki->text(), zTrescia);
    EXPECT_EQ(okno->PanelNotatkiPrywatne->maximumHeight(), h);
    EXPECT_TRUE(okno->ButtonZapisz->isEnabled());
    // The steps share one panel, so each expected height depends on the step before. "change"
    // toggles, first to h and then back to 5 * h, and the unknown "inna" leaves the panel closed.
    // "init" opens it here, where the notes hold the typed character.
    const struct {
        const char* kotwica;
        int wysokosc;
    } kroki[] = {{"show", 5 * h}, {"change", h}, {"change", 5 * h}, {"close", h}, {"inna", h}, {"init", 5 * h}};
    for (const auto& k : kroki) {
        emit okno->HTMLabelNotatki->linkActivated(QLatin1String(k.kotwica));
        EXPECT_EQ(okno->PanelNotatkiPrywatne->maximumHeight(), k.wysokosc) << k.kotwica;
    }

    // A read-only visit opens its notes by their content and ignores the links.
    const int id = Wizyta(QStringLiteral("opis"));
    // The notes are written before the visit is opened, because the label and the panel's height
    // are decided at opening.
    E(QStringLiteral("update wizyty set notatki_priv = 'tajne' where IDWIZYTY = ?"), {id});
    Edytuj(id, true);
    EXPECT_EQ(okno->HTMLabelNotatki->text(), zTrescia);
    EXPECT_EQ(okno->PanelNotatkiPrywatne->maximumHeight(), 5 * h);
    for (const char* k : {"show", "close", "change"}) {
        // Calls the handler directly, so the refusal is checked in the handler itself and does not
        // depend on whether the label still sends its signal.
        okno->HTMLabelNotatkiAnchorClick(QLatin1String(k));
        EXPECT_EQ(okno->PanelNotatkiPrywatne->maximumHeight(), 5 * h) << k;
    }
}

TEST_F(OknoZakladek, ZgodyPrzezGabinet)
{
    const int id = Wizyta(QStringLiteral("opis"));
    Edytuj(id);
    // Four menu items must give four recorded calls, in the order in which they are triggered. The
    // visit's id is part of each expected text, so printing for a different visit would fail as
    // well.
    for (const char* nazwa : {"AnkietaCovid1", "Zgodanazabieg1", "RODO1", "ZgodazankietlubankietatylkoSignOnTablubwydrukPDF1"})
        okno->PozycjaMenu2(QLatin1String(nazwa))->trigger();
    const QString w = QString::number(id);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormWizyty::Drukuj")),
              (QStringList{QStringLiteral("TFormWizyty::DrukujUpowaznienie(1,%1,100)").arg(w),
                           QStringLiteral("TFormWizyty::DrukujDokumentZSzablonu(1,%1,,,100)").arg(w),
                           QStringLiteral("TFormWizyty::DrukujDokumentZSzablonu(1,%1,,,110)").arg(w),
                           QStringLiteral("TFormWizyty::DrukujDokumentZSzablonu(1,%1,,,160)").arg(w)}));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
}

TEST_F(OknoZakladek, KopiujDoSchowka)
{
    const int id = Wizyta(QStringLiteral("opis"));
    Edytuj(id);
    okno->ListViewRozpoznania->clear();
    // Column 0 is left empty; the code and the name are in columns 1 and 2, which entry 5 joins
    // with a space, one diagnosis to a line. The texts set below carry spaces and line ends at
    // their edges to show that the copies are trimmed.
    new QTreeWidgetItem(okno->ListViewRozpoznania, {QString(), QStringLiteral("J06.9"), QStringLiteral("Ostre zakażenie")});
    new QTreeWidgetItem(okno->ListViewRozpoznania, {QString(), QStringLiteral("R05"), QStringLiteral("Kaszel")});
    okno->MemoZalecenia->setPlainText(QStringLiteral("  Dużo pić \n"));
    okno->AdvEditPacRozp->setPlainText(QStringLiteral(" Astma "));
    okno->AdvEditPacChoroby->setPlainText(QStringLiteral("Ospa\n"));
    okno->AdvEditPacLekiUczul->setPlainText(QStringLiteral("  "));
    // The entries marked true are the three that contain the PESEL number. Entry 9 comes from a
    // text of spaces alone and is empty after trimming. Entry 10 joins the patient's texts and
    // leaves out that blank one, so no empty line is added.
    const struct {
        int n;
        QString tekst;
        bool poufny;
    } wpisy[] = {
        {1, QStringLiteral("Anna Nowak"), false},
        {2, QStringLiteral("85010112345, Anna Nowak"), true},
        {3, QStringLiteral("85010112345"), true},
        {4, QStringLiteral("Anna Nowak PESEL: 85010112345"), true},
        {5, QStringLiteral("J06.9 Ostre zakażenie\r\nR05 Kaszel"), false},
        {6, QStringLiteral("Dużo pić"), false},
        {7, QStringLiteral("Astma"), false},
        {8, QStringLiteral("Ospa"), false},
        {9, QString(), false},
        {10, QStringLiteral("Astma\r\nOspa"), false},
    };
    for (const auto& w : wpisy) {
        SCOPED_TRACE(w.n);
        // A known old text shows that each entry really replaces the clipboard. This matters for
        // entry 9, whose result is empty: without it, a click that did nothing could pass.
        QGuiApplication::clipboard()->setText(QStringLiteral("stare"));
        okno->PozycjaMenu2(QStringLiteral("Kopiujdoschowka1"))->menu()->actions().at(w.n - 1)->trigger();
        const QMimeData* d = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->text(), w.tekst);
        // Clipboard managers that know this KDE format keep such a text out of their history. It
        // must be there for the entries with the PESEL number and absent from the rest.
        EXPECT_EQ(d->hasFormat(QStringLiteral("x-kde-passwordManagerHint")), w.poufny);
    }
    // Ctrl+0 is the tenth entry, Ctrl+3 the third; other keys are not taken.
    QGuiApplication::clipboard()->setText(QStringLiteral("stare"));
    QKeyEvent ctrl0(QEvent::KeyPress, Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(okno->FormShortCut(&ctrl0));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Astma\r\nOspa"));
    QKeyEvent ctrl3(QEvent::KeyPress, Qt::Key_3, Qt::ControlModifier);
    EXPECT_TRUE(okno->FormShortCut(&ctrl3));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("85010112345"));
    // Ctrl together with Alt must be left alone even with a digit that is taken with Ctrl alone,
    // since some systems report AltGr this way and Polish keyboards type letters with it.
    QKeyEvent alt3(QEvent::KeyPress, Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(okno->FormShortCut(&alt3));
    EXPECT_FALSE(okno->FormShortCut(&ctrlA));
}

TEST_F(OknoZakladek, LiniaCiazyWOpisie)
{
    Nowa(1);
    okno->MemoOpisWizyty->setPlainText(QStringLiteral("Badanie kontrolne"));
    okno->MemoOpisPacjenta->setPlainText(QStringLiteral("OM:04-11-2026"));  // 40 days before
    okno->SpeedButtonDaneCiazy->click();
    // 40 days are 5 weeks and 5 days, as 5 * 7 + 5 = 40. The due date is 280 days after 4 November
    // 2026, which is 11 August 2027. The line goes above the existing description and does not
    // replace it.
    EXPECT_EQ(okno->MemoOpisWizyty->toPlainText(),
              QStringLiteral("Ciąża: 5 tygodni 5 dni. Termin porodu: 11-08-2027\nBadanie kontrolne"));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());

    // An error shows the patient's description section (stored) and leaves the visit's description alone.
    okno->UstawSekcje(false, 0, false, -1);
    // One space after the colon is enough to make the date unreadable to the button. Section 0 was
    // hidden just before, so its height of 80 and the ticked menu item below show that the error
    // brought it back.
    okno->MemoOpisPacjenta->setPlainText(QStringLiteral("OM: 04-11-2026"));
    okno->SpeedButtonDaneCiazy->click();
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane[0].startsWith(QStringLiteral("Niepoprawny format daty ostatniej miesiączki.")));
    EXPECT_EQ(okno->PanelSekcji[0]->maximumHeight(), 80);
    EXPECT_TRUE(okno->Opis1->isChecked());
    // The single line comes from the first, correct click. A failed click neither adds another nor
    // removes it.
    EXPECT_EQ(okno->MemoOpisWizyty->toPlainText().count(QStringLiteral("Ciąża:")), 1);

    const int id = Wizyta(QStringLiteral("opis"));
    Edytuj(id, true);
    // Calls the slot directly, so that the slot's own refusal is tested whatever the state of the
    // button in a read-only visit.
    okno->SpeedButtonDaneCiazyClick(nullptr);
    EXPECT_EQ(komunikaty.pokazane.last(), QStringLiteral("Wizyty nie można edytować. Jest tylko do odczytu!"));
}

TEST_F(OknoZakladek, EZleceniaTylkoPrzezHttps)
{
    QStringList otwarte;
    mir::UstawOtwieraczStron([&](const QString& adres) {
        otwarte << adres;
        return true;
    });
    const QString plik = m_katalog.filePath(QStringLiteral("mirovel.ini"));
    // The settings file name is global. It is kept here and put back at the end, together with the
    // page opener, whose lambda refers to a local list.
    const QString zapisany = PlikUstawien;
    PlikUstawien = plik;
    // An empty file gives the built-in address and an https address from the file replaces it. An
    // http address is refused with a message, and the built-in one is not opened in its place.
    const struct {
        QByteArray ini;
        QString otwarty, komunikat;
    } przypadki[] = {
        {"", QStringLiteral("https://ap.nfz.gov.pl/ap-zz/"), QString()},
        {"[Ustawienia]\nAdresEZlecen=https://ezlecenia.example.org/ap-zz/\n",
         QStringLiteral("https://ezlecenia.example.org/ap-zz/"), QString()},
        {"[Ustawienia]\nAdresEZlecen=http://ezlecenia.example.org/\n", QString(),
         QStringLiteral("Adres strony E-Zleceń w ustawieniach musi zaczynać się od https://")},
    };
    Nowa(1);
    for (const auto& p : przypadki) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(p.ini);
        // Closing writes the buffered text to the disk before the menu item reads the file. The
        // window stays open through the loop, so the address must be read at each use.
        f.close();
        otwarte.clear();
        komunikaty.pokazane.clear();
        // Emptied in each pass, so the number found below was copied by this click. It is expected
        // in the refused case too: copying does not depend on the page being opened.
        QGuiApplication::clipboard()->clear();
        okno->PozycjaMenu2(QStringLiteral("EZleceniastronaWWW1"))->trigger();
        EXPECT_EQ(otwarte, p.otwarty.isEmpty() ? QStringList() : QStringList{p.otwarty});
        EXPECT_EQ(komunikaty.pokazane, p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat});
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("85010112345"));
    }
    PlikUstawien = zapisany;
    mir::UstawOtwieraczStron(nullptr);
}

TEST_F(OknoZakladek, KalkulatorBMI)
{
    Nowa(1);
    // 80 / 1.8² = 24.69, shown as 24,7. With a height of 100 cm the index equals the weight, so
    // 24,9 tests a decimal comma and a value that already counts as overweight. A height of 0
    // gives "?" instead of a division by zero.
    const struct {
        const char *waga, *wzrost, *wynik;
    } przypadki[] = {{"80", "180", "Wynik: 24,7 Prawidłowa masa ciała"},
                     {"24,9", "100", "Wynik: 24,9 Nadwaga"},
                     {"80", "0", "Wynik: ?"}};
    for (const auto& p : przypadki) {
        okno->AdvEditWaga->setText(QString::fromUtf8(p.waga));
        okno->AdvEditWzrost->setText(QString::fromUtf8(p.wzrost));
        okno->SpeedButtonOblicz->click();
        EXPECT_EQ(okno->LabelWynikBMI->text(), QString::fromUtf8(p.wynik));
    }
}

TEST_F(OknoZakladek, EMailZOpisemPDF)
{
    const int id = Wizyta(QStringLiteral("Opis wizyty"));
    // Two documents of the same patient: the first belongs to this visit, the second to another
    // visit id. The second must not appear among the attachments.
    E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, data, nazwa, typ, wartosc) values"
                     " (1, ?, '2026-03-10', 'Wynik USG', 4, 'dokumentacja/usg.pdf'),"
                     " (1, ?, '2026-03-10', 'Inny', 4, 'dokumentacja/inny.pdf')"),
      {id, id + 100});
    Ust.GenerujOpisJakoPDF = true;
    Ust.WizytaPDFTylkoZalecenia = true;
    Edytuj(id);
    // Drops the calls recorded while the visit was being opened, so that the positions checked
    // below count from the click.
    uslugi.wywolania.clear();
    QString pdf, folder;
    QFileDevice::Permissions prawa;
    // Runs while the fake window is "open" inside the click. It is the only moment when the
    // temporary folder can be examined, since it is already deleted when click() returns.
    uslugi.wiadomosci.formSendEmail.przyShowModal = [&] {
        folder = okno->FolderTymczasowyPDF;
        prawa = QFileInfo(folder).permissions();
    };
    okno->SpeedButtonMAIL->click();
    const QStringList w = Wysylanie();
    // The checks below read w[0] to w[6], so a shorter list has to stop the test here, with the
    // recorded calls and messages printed.
    ASSERT_GE(w.size(), 7) << w.join('\n').toStdString() << komunikaty.pokazane.join('\n').toStdString();
    const QStringList druk = uslugi.Wywolania(QStringLiteral("TFormWizyty::WydrukOpisuWizyty"));
    ASSERT_EQ(druk.size(), 1);
    EXPECT_TRUE(druk[0].startsWith(QStringLiteral("TFormWizyty::WydrukOpisuWizyty(true,true,true,false,")));
    // Takes everything from the fifth argument on, so a comma in the path does no harm, and cuts
    // the closing bracket. The path is not known beforehand and is needed for the attachment and
    // folder checks below.
    pdf = druk[0].section(QLatin1Char(','), 4).chopped(1);
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QStringLiteral("file_temp_")));
    EXPECT_TRUE(w[0].startsWith(QStringLiteral("TFormSendEmail::UstawKodZalacznikow(1,"))) << w[0].toStdString();
    EXPECT_EQ(w[1], QStringLiteral("TFormSendEmail::UstawNazwePacjenta(Nowak Anna)"));
    EXPECT_EQ(w[2], QStringLiteral("TFormSendEmail::UstawStanowisko(3)"));
    EXPECT_EQ(w[3], QStringLiteral("TFormSendEmail::UstawTekstyWizyty(Opis wizyty,Lek - 2x dziennie PIN900001\r\n"
                                   "Powtórka PIN100002, PIN900001,,)"));
    EXPECT_EQ(w[4], QStringLiteral("TFormSendEmail::UstawWiadomosc(anna@example.org,,,3,2026-03-10T00:00:00,false)"));
    // The description's PDF is attached ticked, while the visit's own document is only offered
    // unticked. The document's path is stored relative to the data folder and must arrive
    // complete.
    EXPECT_EQ(w[5], QStringLiteral("TFormSendEmail::DodajZalacznikNazwany(%1,opis,true)").arg(pdf));
    EXPECT_EQ(w[6], QStringLiteral("TFormSendEmail::DodajZalacznikNazwany(%1,Wynik USG,false)")
                        .arg(mir::Foldery().FolderDanych + QStringLiteral("dokumentacja/usg.pdf")));
    EXPECT_EQ(w.last(), QStringLiteral("TFormSendEmail::ShowModal()"));
    // The PDF's folder was private while the window was open, and is gone after.
    EXPECT_EQ(QFileInfo(pdf).absolutePath(), folder);
    EXPECT_EQ(prawa & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther), QFileDevice::Permissions());
    EXPECT_FALSE(QFileInfo::exists(folder));

    // The password is made once per opening.
    uslugi.wywolania.clear();
    okno->SpeedButtonMAIL->click();
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormSendEmail::UstawKodZalacznikow")).isEmpty());
    // Reopening the visit starts a new round: the next e-mail must set a password again, though
    // the window object is the same.
    Edytuj(id);
    uslugi.wywolania.clear();
    okno->SpeedButtonMAIL->click();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSendEmail::UstawKodZalacznikow")).size(), 1);

    // Without the PDF setting only the visit's documents go, unticked; a failed PDF stops with its message.
    Ust.GenerujOpisJakoPDF = false;
    uslugi.wywolania.clear();
    okno->SpeedButtonMAIL->click();
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormWizyty::WydrukOpisuWizyty")).isEmpty());
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSendEmail::DodajZalacznikNazwany")).size(), 1);
    Ust.GenerujOpisJakoPDF = true;
    // Makes the fake printing report failure. The sending window must then get no call at all, not
    // even the patient's name, so an e-mail without its description cannot go out.
    uslugi.pacjenci.formWizyty.wynikWydrukuOpisu = 0;
    uslugi.wywolania.clear();
    okno->SpeedButtonMAIL->click();
    EXPECT_TRUE(Wysylanie().isEmpty()) << Wysylanie().join('\n').toStdString();
    EXPECT_EQ(komunikaty.pokazane.last(), QStringLiteral("Nie można było utworzyć pliku PDF z opisem wizyty!"));
}

TEST_F(OknoZakladek, WyslijDokumentZNazwaMalymiLiterami)
{
    const int id = Wizyta(QStringLiteral("opis"));
    E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, data, nazwa, typ, wartosc) values"
                     " (1, ?, '2026-03-10', 'Wynik USG Łokcia', 4, 'dokumentacja/lokiec.pdf')"),
      {id});
    Edytuj(id);
    okno->MozeDodawacPliki = true;
    okno->WczytajDokumentacjeZewnetrzna(1);
    ASSERT_EQ(okno->ListViewSkierowania->topLevelItemCount(), 1);
    // Makes the document both the current and the selected row, as a user's click would. The
    // button's state is asserted next, because click() on a disabled button does nothing.
    okno->ListViewSkierowania->setCurrentItem(okno->ListViewSkierowania->topLevelItem(0));
    okno->ListViewSkierowania->topLevelItem(0)->setSelected(true);
    ASSERT_TRUE(okno->SpeedButtonWyslijDokument->isEnabled());
    uslugi.wywolania.clear();
    okno->SpeedButtonWyslijDokument->click();
    const QStringList w = Wysylanie();
    EXPECT_TRUE(w.contains(QStringLiteral("TFormSendEmail::UstawWiadomosc(anna@example.org,,,4,2026-03-10T00:00:00,false)")));
    // The attachment's name is turned to lower case for ASCII letters only, so the Polish capital
    // Ł stays. The text passed to UstawTekstyWizyty, checked below, keeps the name exactly as
    // stored.
    EXPECT_TRUE(w.contains(QStringLiteral("TFormSendEmail::DodajZalacznikNazwany(%1,wynik usg Łokcia,true)")
                               .arg(mir::Foldery().FolderDanych + QStringLiteral("dokumentacja/lokiec.pdf"))))
        << w.join('\n').toStdString();
    EXPECT_TRUE(w.last().startsWith(QStringLiteral("TFormSendEmail::UstawTekstyWizyty")) == false);
    // ShowModal has to come last: it blocks until the window is closed, so a text or attachment
    // set after it would come too late.
    EXPECT_TRUE(w.value(w.size() - 1) == QStringLiteral("TFormSendEmail::ShowModal()"));
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormSendEmail::UstawTekstyWizyty")).value(0).endsWith(QStringLiteral(",Wynik USG Łokcia)")));
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormWizyty::")).isEmpty());
}

TEST_F(OknoZakladek, SMS)
{
    const int id = Wizyta(QStringLiteral("opis"));
    Edytuj(id);
    // Clears the records, triggers one menu item and returns the UstawTresc calls. The first of
    // them empties the text and the second sets it, so a result of one call means that no text was
    // prepared. value(1) gives an empty string if the second is missing.
    auto menu = [&](const char* nazwa) {
        uslugi.wywolania.clear();
        komunikaty.pokazane.clear();
        okno->PopupMenuSMS->findChild<QAction*>(QLatin1String(nazwa))->trigger();
        return uslugi.Wywolania(QStringLiteral("TFormSendEmail::UstawTresc"));
    };
    // The hyphen of "Lek - 2x" is removed and both spaces around it stay. The line break and the
    // codes are kept as stored.
    EXPECT_EQ(menu("Zalecenia1SMS"),
              (QStringList{QStringLiteral("TFormSendEmail::UstawTresc()"),
                           QStringLiteral("TFormSendEmail::UstawTresc(Lek  2x dziennie PIN900001\r\nPowtórka PIN100002, PIN900001)")}));
    EXPECT_TRUE(Wysylanie().contains(QStringLiteral("TFormSendEmail::UstawWiadomosc(600100200,,,1,2026-03-10T00:00:00,false)")));
    // The recommendations name PIN900001, PIN100002 and PIN900001 again. Each code is listed once,
    // in ascending order and not in the order of the text.
    EXPECT_EQ(menu("KodyDoRecept1").value(1),
              QStringLiteral("TFormSendEmail::UstawTresc(Kody do wystawionych recept\r\nPIN100002\r\nPIN900001)"));

    // The password: not before an e-mail of this opening, not when the window holds none.
    EXPECT_EQ(menu("HasloDoSzyfrowania1").size(), 1);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie wysłano jeszcze żadnego załącznika ani opisu badania!")});
    EXPECT_FALSE(Wysylanie().contains(QStringLiteral("TFormSendEmail::ShowModal()")));
    // Puts the window in the state after an e-mail of this opening, without sending one. The first
    // refusal is then passed, and an empty password in the sending window gives the second
    // message. With a password present the text is set and the window opens.
    okno->EmailDoPrzygotowania = false;
    uslugi.wiadomosci.formSendEmail.kodZalacznikow.clear();
    EXPECT_EQ(menu("HasloDoSzyfrowania1").size(), 1);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie zdefiniowano hasła do szyfrowania załączników!")});
    uslugi.wiadomosci.formSendEmail.kodZalacznikow = QStringLiteral("123456");
    EXPECT_EQ(menu("HasloDoSzyfrowania1").value(1), QStringLiteral("TFormSendEmail::UstawTresc(Hasło do załączników: 123456)"));
    EXPECT_TRUE(Wysylanie().contains(QStringLiteral("TFormSendEmail::ShowModal()")));
}

}  // namespace
