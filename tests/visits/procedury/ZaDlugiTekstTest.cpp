// A text longer than its column (or the window's own limit) holds, typed into a visit tab's form: the save is
// refused with its message, the form opens again with what the user typed, nothing is stored meanwhile, and the
// text shortened there is stored.
#include "visits/OknoWizytyBaza.h"
#include "data/raport/RaportForm.h"
#include "visits/GrupaBadan.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <functional>

namespace {

// Shared set-up for the three tests below: a database with one station, a visit window over it and
// fake forms. A test inserts its row, calls Edytuj to open the visit, then drives the window's own
// handlers and reads the result back with SQL.
class ZaDlugiTekst : public wspolne::OknoWizytyBaza {
protected:
    ZaDlugiTekst() : OknoWizytyBaza(QByteArrayLiteral("klucz za długiego tekstu")) {}
    void SetUp() override
    {
        // A fatal assertion in a called function ends that function and not its caller, so the
        // macro is what stops SetUp when the database cannot be prepared.
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        MirStanowisko st = NoweStanowisko(1, QStringLiteral("Gabinet 1"));
        st.NAZWA_LEKARZA = st.NAZWA;
        st.TYP = QStringLiteral("GIN");
        st.prawa = QString(25, QLatin1Char('0'));
        DodajStanowisko(st);
        // The selection-change case of the laboratory test depends on this answer: the question
        // about saving has to be accepted for the save to be tried at all.
        komunikaty.odpowiedz = true;
        UtworzOkno();
        auto& z = uslugi.formularze.formZwolnienieForm;
        z.kod = QStringLiteral("Ciąża");
        z.nazwa = QStringLiteral("Zgłoszenie ciąży");
        // This answer is what the user "types" in the observation case. It differs from the date
        // in the stored row there, 2027-01-01, so a form opened again shows by its date whether it
        // got the typed or the stored answers.
        mir::DodajPozycjeRaportu(z.wartosci, QStringLiteral("TERMIN_PORODU"), QStringLiteral("2027-05-01"));
    }

    // Adds a new visit on card 1 and returns its id. The highest id is the new one because nothing
    // else inserts visits in between; visits of earlier cases stay in the table.
    int Wizyta()
    {
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko, ZMTypZdarzenia,"
                         " ZMPayor, ZMSkierowanie, ZMStatus) values (1, '2026-03-10 00:00:00', 'Porada', 1,"
                         " '4 Porada', 1, 0, 0)"));
        return W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
    }

    // Opens the visit for editing at station 1. The row under test has to be in the database
    // before this call, since the tests look for it in the window's lists straight afterwards.
    // Callers wrap the call in ASSERT_NO_FATAL_FAILURE, as a failed assertion in here merely
    // returns.
    void Edytuj(int wizyta)
    {
        ASSERT_NO_FATAL_FAILURE(UstawKursory(wizyta));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = false;
        okno->StanowiskoRejestracji = false;
        okno->Przygotuj(1, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        okno->PrawoZabiegow = true;
    }

    // Makes the top-level item with the given id current and selected, and returns false if there
    // is none. With a negative kolumnaId the id comes from the item's data under RolaIdWiersza,
    // otherwise from the text of that column. Text that is not a number converts to 0, so the
    // method suits positive ids.
    static bool Wybierz(QTreeWidget* lista, int id, int kolumnaId = -1)
    {
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = lista->topLevelItem(i);
            const QVariant idWiersza =
                kolumnaId < 0 ? it->data(0, TFormDaneWizyty::RolaIdWiersza) : QVariant(it->text(kolumnaId));
            if (idWiersza.toInt() == id) {
                lista->setCurrentItem(it);
                // Whether setCurrentItem also selects the item depends on the list's selection
                // mode, so the selection is set explicitly.
                it->setSelected(true);
                return true;
            }
        }
        return false;
    }
};

// A tab whose form saves a row of procedury through the cursor.
struct Zakladka {
    const char* nazwa;
    const char* kolumna;  // where the typed text goes: varchar(250)
    const char* wiersz;   // the row's insert; ? the visit
    // A fragment is enough: the test checks that the message contains it, not that it is equal.
    const char* powod;    // in the message of the refusal
    // Opens the form on row `id`.
    std::function<void(ZaDlugiTekst&, TFormDaneWizyty&, int id)> edytuj;
    // Returns a reference to the form's own hook, so that one loop can install and clear it for
    // forms of different types. The same goes for wynik, the result the fake form gives when it
    // closes.
    std::function<std::function<void()>&(FakeUslugi&)> przyPokazaniu;
    std::function<int&(FakeUslugi&)> wynik;
    // What the user types into the shown form; `tekst` into the column's field.
    std::function<void(FakeUslugi&, const QString& tekst)> wpisz;
    // Whether the form as shown now holds what the user typed (`tekst` and the rest).
    std::function<bool(FakeUslugi&, const QString& tekst)> pokazujeWpisane;
};

TEST_F(ZaDlugiTekst, FormularzOtwieraSiePonownieZWpisanym)
{
    const Zakladka zakladki[] = {
        {"procedura: nazwa", "nazwa_proc",
         "insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc, dotyczy, cena_proc, cena_proc_gr, wydruk,"
         " opis_proc, typ_proc, kod_procedury) values (1, ?, 'stara', 'prawa', 10, 0, 1, 'opis', 0, '88.76')",
         "Pole „Nazwa” jest za małe",
         [](ZaDlugiTekst&, TFormDaneWizyty& o, int id) {
             // An assertion inside this lambda leaves the lambda alone; the test body goes on and
             // then fails on the number of showings.
             ASSERT_TRUE(ZaDlugiTekst::Wybierz(o.ListViewZabiegi, id));
             o.EdycjaProcedury(nullptr);
         },
         [](FakeUslugi& u) -> std::function<void()>& { return u.formularze.formZabiegForm.przyShowModal; },
         [](FakeUslugi& u) -> int& { return u.formularze.formZabiegForm.wynikShowModal; },
         [](FakeUslugi& u, const QString& tekst) {
             u.formularze.formZabiegForm.migawka.Teksty.insert(QStringLiteral("nazwa"), tekst);
             // A second, valid field is changed along with the long one, so the check after the
             // refusal covers the whole form and not just the field that was refused.
             u.formularze.formZabiegForm.migawka.Teksty.insert(QStringLiteral("dotyczy"), QStringLiteral("lewa"));
         },
         [](FakeUslugi& u, const QString& tekst) {
             const auto& m = u.formularze.formZabiegForm.migawka;
             return m.Tekst(QStringLiteral("nazwa")) == tekst && m.Tekst(QStringLiteral("dotyczy")) == "lewa";
         }},
        {"obserwacja: dotyczy", "dotyczy",
         "insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury, nazwa_proc, dotyczy, opis_proc)"
         " values (1, ?, 2000, 'Ciąża', 'Zgłoszenie ciąży', 'termin', 'TERMIN_PORODU\r\n2027-01-01\r\n')",
         "błąd",
         [](ZaDlugiTekst&, TFormDaneWizyty& o, int id) {
             ASSERT_TRUE(ZaDlugiTekst::Wybierz(o.ListViewObservation, id));
             // The handler is called directly on the next line, which would work with a disabled
             // button too, so the button's state needs its own check.
             ASSERT_TRUE(o.ButtonObservationEdit->isEnabled());
             o.EdycjaObseravtion(o.ButtonObservationEdit);
         },
         [](FakeUslugi& u) -> std::function<void()>& { return u.formularze.formZwolnienieForm.przyShowModal; },
         [](FakeUslugi& u) -> int& { return u.formularze.formZwolnienieForm.wynikShowModal; },
         [](FakeUslugi& u, const QString& tekst) { u.formularze.formZwolnienieForm.dotyczy = tekst; },
         // The tab is filled with the answers only; the date typed is there, not the one stored.
         [](FakeUslugi& u, const QString&) {
             // Looks at the last recorded call, the one made for the current showing. The test
             // clears the recorded calls before editing, so none can be left from an earlier case;
             // the empty check comes first because last() needs an element.
             const QStringList w = u.Wywolania(QStringLiteral("TFormZwolnienieForm::UstawObserwacje"));
             return !w.isEmpty() && w.last().contains(QStringLiteral("2027-05-01"));
         }},
    };
    // 251 characters, one over the column's 250; cutting to 250 drops just the "!". Since ż takes
    // two bytes in UTF-8, the shortened text is 500 bytes long, so a limit counted in bytes
    // instead of characters would refuse it and fail the test.
    const QString dlugi = QString(250, QChar(u'ż')) + QStringLiteral("!");
    const QString krotki = dlugi.left(250);
    for (const Zakladka& z : zakladki) {
        SCOPED_TRACE(z.nazwa);
        E(QStringLiteral("delete from procedury"));
        const int wizyta = Wizyta();
        E(QString::fromUtf8(z.wiersz), {wizyta});
        const int id = W(QStringLiteral("select max(id_procedury) from procedury")).toInt();
        // A column name cannot be bound as a parameter, so it is put into the text of the query;
        // the row's id is bound.
        const QString wartosc = QStringLiteral("select %1 from procedury where id_procedury = ?").arg(
            QLatin1String(z.kolumna));
        const QString przed = W(wartosc, {id}).toString();
        ASSERT_NO_FATAL_FAILURE(Edytuj(wizyta));
        // Messages and calls recorded while the window was being opened must not count towards the
        // checks below.
        komunikaty.pokazane.clear();
        uslugi.wywolania.clear();

        int pokazania = 0;
        bool wpisanePokazane = false;
        // Starts equal to przed, so if the form is never shown again its own check passes; the
        // count of showings is what fails then.
        QString wMiedzyczasie = przed;
        z.przyPokazaniu(uslugi) = [&] {
            // Runs at each showing of the modal form. The first types the long text and lets the
            // form be accepted; the second looks at the state between the refused and the repeated
            // save, then types the short text. From the third on the form is closed with result 2,
            // so that a window which keeps opening it cannot loop forever.
            if (++pokazania == 1) {
                z.wpisz(uslugi, dlugi);
                return;
            }
            if (pokazania == 2) {
                wpisanePokazane = z.pokazujeWpisane(uslugi, dlugi);
                // This is the one moment at which the refused save is over and the good one has
                // not begun, so the stored value has to be read here.
                wMiedzyczasie = W(wartosc, {id}).toString();
                z.wpisz(uslugi, krotki);
                return;
            }
            z.wynik(uslugi) = 2;  // a form shown once more than asked is closed
        };
        z.edytuj(*this, *okno, id);
        // The hook holds references to locals of this pass of the loop, so it is removed before
        // they go out of scope. The result is set back to 1 in case a third showing changed it.
        z.przyPokazaniu(uslugi) = nullptr;
        z.wynik(uslugi) = 1;

        EXPECT_EQ(pokazania, 2) << "the form opens again after the refusal, and not after the save";
        EXPECT_TRUE(wpisanePokazane) << "the form opened again holds what the user typed";
        EXPECT_EQ(wMiedzyczasie, przed) << "nothing of the refused save is stored";
        // One message means that the refusal spoke once and the repeated save was silent. It is
        // asserted because the next line reads element 0.
        ASSERT_EQ(komunikaty.pokazane.size(), 1) << komunikaty.pokazane.join('\n').toStdString();
        EXPECT_TRUE(komunikaty.pokazane[0].contains(QString::fromUtf8(z.powod))) << komunikaty.pokazane[0].toStdString();
        EXPECT_EQ(W(wartosc, {id}).toString(), krotki);
    }
}

// The sick leave's remarks (zwolnienia.UWAGI, varchar(250)): a new record is inserted without the cursor, an
// edited one is written through it; both refuse alike.
TEST_F(ZaDlugiTekst, UwagiZwolnieniaNieSaUciete)
{
    const struct {
        const char* opis;
        bool nowe;
    } przypadki[] = {{"nowe zwolnienie", true}, {"zmienione zwolnienie", false}};
    const QString dlugi = QString(250, QChar(u'ż')) + QStringLiteral("!");
    const QString krotki = dlugi.left(250);
    auto& f = uslugi.formularze.formZwolnienieForm;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        E(QStringLiteral("delete from zwolnienia"));
        const int wizyta = Wizyta();
        // Stays -1 for a new record, where there is no row to select.
        int id = -1;
        if (!p.nowe) {
            E(QStringLiteral("insert into zwolnienia (IDPAC, ID_ZW_WIZYTA, DATA_OD, DATA_DO, LICZBA_DNI, UWAGI)"
                             " values (1, ?, '2026-03-10', '2026-03-12', 3, 'stare')"),
              {wizyta});
            id = W(QStringLiteral("select max(id_zw) from zwolnienia")).toInt();
        }
        // Number of records and remarks in one text: "0|" before a new leave, "1|stare" before an
        // edit. A record inserted without its remarks would thus show as "1|". The coalesce is
        // needed because max over no rows is null, and joining null would make the whole text
        // null.
        const QString stan = QStringLiteral("select count(*) || '|' || coalesce(max(UWAGI), '') from zwolnienia");
        const QString przed = W(stan).toString();
        ASSERT_NO_FATAL_FAILURE(Edytuj(wizyta));
        komunikaty.pokazane.clear();

        int pokazania = 0;
        QString wPonownym, wMiedzyczasie;
        // Works like the hook of the previous test: long text first, then a look at the form and
        // the database with the text shortened, and a closing result if the form comes up a third
        // time.
        f.przyShowModal = [&] {
            if (++pokazania == 1) {
                f.zwolnienieUwagi = dlugi;
                return;
            }
            if (pokazania == 2) {
                wPonownym = f.zwolnienieUwagi;
                wMiedzyczasie = W(stan).toString();
                f.zwolnienieUwagi = krotki;
                return;
            }
            f.wynikShowModal = 2;
        };
        if (p.nowe) {
            okno->ButtonDodajZwolnienie->click();
        } else {
            // This list keeps the record's id as text in the ZwId column, hence the third
            // argument.
            ASSERT_TRUE(Wybierz(okno->ListViewZwolnienia, id, TFormDaneWizyty::ZwId));
            okno->ButtonEdytujZwolnienie->click();
        }
        f.przyShowModal = nullptr;
        f.wynikShowModal = 1;

        EXPECT_EQ(pokazania, 2) << "the form opens again after the refusal, and not after the save";
        EXPECT_EQ(wPonownym, dlugi) << "the form opened again holds what the user typed";
        EXPECT_EQ(wMiedzyczasie, przed) << "nothing of the refused save is stored";
        ASSERT_EQ(komunikaty.pokazane.size(), 1) << komunikaty.pokazane.join('\n').toStdString();
        EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("Pole „Uwagi” jest za małe")))
            << komunikaty.pokazane[0].toStdString();
        // The leading "1|" also proves that the repeated save left a single record: the new leave
        // was inserted once and the edited one was not added again.
        EXPECT_EQ(W(stan).toString(), QStringLiteral("1|") + krotki);
    }
}

// A laboratory group's name, typed in the tab: stored with at most 190 characters of wyniki.nazwa's 200. A longer
// one is refused with its message and stays in the tab with the rest of the group's changes, none stored; once
// shortened it is stored. The save question of a selection change refuses alike and keeps the group open.
TEST_F(ZaDlugiTekst, NazwaGrupyBadanNieJestUcieta)
{
    const struct {
        const char* opis;
        // 191 is one over the window's limit but would still fit the column, so it tests the
        // window's own check; 300 is too long for both.
        int dlugosc;             // of the name typed
        bool przyZmianieWyboru;  // saved through the question of a selection change, not "Zapisz"
    } przypadki[] = {
        {"„Zapisz”, 191 znaków", 191, false},
        {"„Zapisz”, 300 znaków", 300, false},
        {"zmiana wyboru, 191 znaków", 191, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        E(QStringLiteral("delete from wyniki"));
        const int wizyta = Wizyta();
        const QString rekord = TekstGrupyBadan({{QStringLiteral("Hemoglobina"), QStringLiteral("13,5"), QString()}});
        const QString sql = QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, data, nazwa, typ, wartosc)"
                                           " values (1, ?, '2026-03-10', ?, 3, ?)");
        E(sql, {wizyta, QStringLiteral("Morfologia"), rekord});
        // Read between the two inserts: after the second one the highest id would belong to
        // Lipidogram, which is there as the other group to move to.
        const int id = W(QStringLiteral("select max(id_wynik) from wyniki")).toInt();
        E(sql, {wizyta, QStringLiteral("Lipidogram"), rekord});
        ASSERT_NO_FATAL_FAILURE(Edytuj(wizyta));
        okno->PrawoLaboratorium = true;
        okno->WczytajBadaniaLab(1, id);
        ASSERT_EQ(okno->AdvEditGrupa->text(), QStringLiteral("Morfologia"));
        // Name and results together, so a save that stored the results while refusing the name
        // would show.
        const QString stan = QStringLiteral("select nazwa || '|' || wartosc from wyniki where id_wynik = ?");
        const QString przed = W(stan, {id}).toString();
        komunikaty.pokazane.clear();

        // For 191 this is 190 times ż and "!", and the cut to 190 drops just the "!"; for 300 the
        // cut leaves 190 times ż.
        const QString dlugi = QString(p.dlugosc - 1, QChar(u'ż')) + QStringLiteral("!");
        const QString krotki = dlugi.left(190);
        // by the list's name column
        auto wybierzGrupe = [&](const QString& nazwa) {
            QTreeWidget* l = okno->ListViewBadaLabLista;
            for (int i = 0; i < l->topLevelItemCount(); ++i)
                if (l->topLevelItem(i)->text(2) == nazwa) {
                    l->setCurrentItem(l->topLevelItem(i));
                    return true;
                }
            return false;
        };
        okno->AdvEditGrupa->setText(dlugi);
        // setText emits textChanged but not textEdited, which Qt keeps for typing by the user, so
        // the signal is sent by hand.
        okno->AdvEditGrupa->textEdited(dlugi);
        okno->AdvStringGrid1->item(0, 1)->setText(QStringLiteral("14,0"));
        // Used twice, for the refused save and for the accepted one. In the selection case both
        // calls pick Lipidogram, and picking an item that is already current raises no change. The
        // second call can therefore save only if the refusal put the selection back on the open
        // group.
        auto zapisz = [&] {
            if (p.przyZmianieWyboru)
                ASSERT_TRUE(wybierzGrupe(QStringLiteral("Lipidogram")));
            else
                okno->ButtonBadanieLabZapisz->click();
        };
        ASSERT_NO_FATAL_FAILURE(zapisz());

        EXPECT_EQ(W(stan, {id}).toString(), przed) << "nothing of the refused save is stored";
        ASSERT_EQ(komunikaty.pokazane.size(), 1) << komunikaty.pokazane.join('\n').toStdString();
        EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("Pole „Grupa” jest za małe")))
            << komunikaty.pokazane[0].toStdString();
        EXPECT_EQ(okno->IdGrupyBadanLab, id) << "the group stays open";
        EXPECT_EQ(okno->AdvEditGrupa->text(), dlugi) << "the tab holds what the user typed";
        EXPECT_EQ(okno->AdvStringGrid1->item(0, 1)->text(), QStringLiteral("14,0"));
        // The changes are still unsaved, so saving has to remain possible.
        EXPECT_TRUE(okno->ButtonBadanieLabZapisz->isEnabled());

        okno->AdvEditGrupa->setText(krotki);
        okno->AdvEditGrupa->textEdited(krotki);
        ASSERT_NO_FATAL_FAILURE(zapisz());
        // Still the one message of the refusal: the accepted save adds none.
        EXPECT_EQ(komunikaty.pokazane.size(), 1) << komunikaty.pokazane.join('\n').toStdString();
        EXPECT_EQ(W(QStringLiteral("select nazwa from wyniki where id_wynik = ?"), {id}).toString(), krotki);
        // The stored text is parsed back instead of compared whole, so the check does not depend
        // on its layout. value(0) gives a default entry for an empty list, which fails the
        // comparison without reading out of range.
        EXPECT_EQ(BadaniaZTekstu(W(QStringLiteral("select wartosc from wyniki where id_wynik = ?"), {id}).toString())
                      .value(0)
                      .Wartosc,
                  QStringLiteral("14,0"));
    }
}

}  // namespace
