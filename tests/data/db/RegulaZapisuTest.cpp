// One rule for every save on a file several stations write, path by path: the other station (the sqlcipher
// tool, a process of its own) changes the row between the path's read and its save. The rows are as imports
// and older versions leave them: NULL numbers, notes as plain text with CR LF, a date without its time.
#include <QtCore/QDateTime>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "calendar/ZapisRezerwacji.h"
#include "common/BazaZSzablonu.h"
#include "common/SqlcipherCli.h"
#include "data/db/MirovelBazaModule.h"
#include "data/db/RegulaZapisu.h"
#include "data/db/TADOQuery.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/Slowniki.h"
#include "data/util/DataCzas.h"
#include "patients/DanePacjenta.h"
#include "shell/EdycjaStanowiska.h"
#include "visits/DaneWizyty.h"
#include "data/db/ZapisPolOkna.h"

namespace {

using mir::TFieldType;

// The column's type decides what counts as one value: "2026-01-05" and "2026-01-05 00:00:00" are
// equal for a DateTime column and different for a String one. Numbers compare by value whatever
// QVariant holds them, so int 5 equals qint64 5 and 2 equals 2.0, while the text "5" in a String
// column is not the number 5.
TEST(RegulaZapisu, TaSamaWartoscZapisana)
{
    // An invalid QVariant stands for NULL and in these rows equals only another NULL; a null
    // QString is already a text, so it equals the empty one. The byte arrays pass their length
    // because their first byte is zero: without it both would end there, come out empty, and the
    // pair meant to differ would compare equal.
    const struct {
        TFieldType typ;
        QVariant a, b;
        bool taSama;
    } przypadki[] = {
        {TFieldType::Integer, QVariant(), QVariant(), true},
        {TFieldType::Integer, QVariant(), 0, false},  // NULL is no 0 in a column
        {TFieldType::String, QVariant(), QStringLiteral(""), false},  // '' is stored; the cursor stores "" as NULL
        {TFieldType::String, QString(), QStringLiteral(""), true},
        {TFieldType::String, QVariant(), QStringLiteral("0"), false},
        {TFieldType::Integer, 5, qint64(5), true},
        {TFieldType::Float, 2.5, 2.5, true},
        {TFieldType::Float, 2, 2.0, true},
        {TFieldType::Boolean, -1, 1, true},
        {TFieldType::String, QStringLiteral("Kowalski"), QStringLiteral("kowalski"), false},
        {TFieldType::String, QStringLiteral("Łódź"), QStringLiteral("łódź"), false},
        {TFieldType::Memo, QStringLiteral("a\r\nb"), QStringLiteral("a\nb"), false},
        {TFieldType::DateTime, QStringLiteral("2026-01-05"), QStringLiteral("2026-01-05 00:00:00"), true},
        {TFieldType::DateTime, QStringLiteral("2026-01-05"), QStringLiteral("2026-01-05 00:00:01"), false},
        {TFieldType::DateTime, QStringLiteral("2026-01-05"), QStringLiteral("2026-01-06 00:00:00"), false},
        {TFieldType::String, QStringLiteral("2026-01-05"), QStringLiteral("2026-01-05 00:00:00"), false},
        {TFieldType::String, QStringLiteral("5"), 5, false},
        {TFieldType::Unknown, QByteArray("\x00\x01", 2), QByteArray("\x00\x01", 2), true},
        {TFieldType::Unknown, QByteArray("\x00\x01", 2), QByteArray("\x00\x02", 2), false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.a.toString().toStdString() + " | " + p.b.toString().toStdString());
        EXPECT_EQ(mir::TaSamaWartoscZapisana(p.typ, p.a, p.b), p.taSama);
        // The same pair with its sides swapped: the answer must not depend on which value is
        // handed over first.
        EXPECT_EQ(mir::TaSamaWartoscZapisana(p.typ, p.b, p.a), p.taSama);
    }
}

// This rule asks whether the user touched a field, and it is looser than the one for stored
// values: NULL against the number 0 is no change here, though the two are different values in a
// column. The type of the value now in the field matters, since the number 0 over NULL is
// untouched but the text "0" over NULL was typed.
TEST(RegulaZapisu, PoleZmienioneTylkoGdyUzytkownikJeZmienil)
{
    // When pokazana is empty, the value now is measured against the value read; when it is set,
    // against what the dialog displayed. So '2024-03-04 00:00:00' displayed as '2024-03-04' and
    // left alone is unchanged, although the two texts differ, and '2024-03-05' in its place is a
    // change.
    const struct {
        const char* opis;
        QVariant odczytana;
        std::optional<QVariant> pokazana;
        QVariant teraz;
        bool zmienione;
    } przypadki[] = {
        {"NULL shown as 0 in a number field", QVariant(), {}, 0, false},
        {"NULL shown as an empty text", QVariant(), {}, QString(), false},
        {"0 typed into an empty text field", QVariant(), {}, QStringLiteral("0"), true},
        {"a number typed over NULL", QVariant(), {}, 5, true},
        {"as read", QStringLiteral("abc"), {}, QStringLiteral("abc"), false},
        {"a capital corrected", QStringLiteral("abc"), {}, QStringLiteral("Abc"), true},
        {"a number read back as text", 5, {}, QStringLiteral("5"), false},
        {"the dialog's own form: shown as typed", QStringLiteral("2024-03-04 00:00:00"), QStringLiteral("2024-03-04"),
         QStringLiteral("2024-03-04"), false},
        {"the dialog's own form: changed", QStringLiteral("2024-03-04 00:00:00"), QStringLiteral("2024-03-04"),
         QStringLiteral("2024-03-05"), true},
        {"shown empty, 0 typed", QVariant(), QStringLiteral(""), QStringLiteral("0"), true},
    };
    // The key and the empty label are the same for each row, so the verdict can only come from the
    // three values.
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::PoleZmienione({QStringLiteral("k"), QString(), p.odczytana, p.pokazana, p.teraz}), p.zmienione)
            << p.opis;
}

// An entry holds a label, the value now in the row and, optionally, a third text to show instead
// of that value. The message puts the label before the quoted value and cuts a long one at
// kDlugoscWartosciKonfliktu characters with an ellipsis.
TEST(RegulaZapisu, KomunikatNazywaEtykieteIPokazujeWycinek)
{
    // Far longer than the limit, so a message that took the value in whole could not pass the size
    // check below.
    const QString dlugi = QString(300000, QLatin1Char('x'));
    const QString tekst = mir::OpisKonfliktu({{QStringLiteral("Uwagi"), dlugi},
                                              {QStringLiteral("Notatki"), QStringLiteral("FORM_TYPE ..."),
                                               QStringLiteral("Uczulenia na leki: penicylina")}});
    EXPECT_TRUE(tekst.contains(QStringLiteral("• Uwagi: „") + QString(mir::kDlugoscWartosciKonfliktu, QLatin1Char('x'))
                               + QStringLiteral("…”")))
        << tekst.left(400).toStdString();
    // Two entries, each cut at the limit, plus 400 characters left for the labels and the
    // sentences around them.
    EXPECT_LT(tekst.size(), 2 * mir::kDlugoscWartosciKonfliktu + 400);
    EXPECT_TRUE(tekst.contains(QStringLiteral("• Notatki: „Uczulenia na leki: penicylina”")));
    // The third text replaces the stored value altogether; it is not added beside it.
    EXPECT_FALSE(tekst.contains(QStringLiteral("FORM_TYPE")));
    EXPECT_FALSE(tekst.contains(QStringLiteral("Sprawdź poprawności")));
    // A cut never splits a character of two code units.
    const QString emoji = QString(mir::kDlugoscWartosciKonfliktu - 1, QLatin1Char('a')) + QString::fromUtf8("😀") + "b";
    // The emoji takes two UTF-16 units, the last one within the limit and the first one past it.
    // Cutting exactly at the limit would leave half of a surrogate pair, so the expected excerpt
    // is one unit shorter: limit - 1 letters and then the ellipsis.
    const QString zEmoji = mir::OpisKonfliktu({{QStringLiteral("Opis"), emoji}});
    EXPECT_TRUE(zEmoji.contains(QString(mir::kDlugoscWartosciKonfliktu - 1, QLatin1Char('a')) + QStringLiteral("…")));
    // The reservations' own message too.
    EXPECT_LT(mir::TekstZmianyNaInnymStanowisku(QStringLiteral("Opis"), dlugi).size(), mir::kDlugoscWartosciKonfliktu + 400);
}

// ---- the save paths over two stations

enum class Skutek { Zapisano, Konflikt, Usuniety, Odmowa };

// The assertions stream this word into their failure text, because gtest cannot print the name of
// an enum class value. The default branch stands for Odmowa, so a new Skutek value would print as
// a refusal until it gets its own case.
const char* Nazwa(Skutek s)
{
    switch (s) {
    case Skutek::Zapisano:
        return "zapisano";
    case Skutek::Konflikt:
        return "konflikt";
    case Skutek::Usuniety:
        return "usunięty";
    default:
        return "odmowa";
    }
}

// The common result that the save paths are reduced to, whether they throw, return a code or fill
// an error text. It starts as Odmowa, so a result nobody filled in cannot pass for a save. The
// message is left empty after a save and for a deleted reservation.
struct Wynik {
    Skutek skutek = Skutek::Odmowa;
    QString komunikat;
};

// Sorts an exception by its type. dynamic_cast also matches derived classes, so the order of the
// two checks would matter if one type derived from the other; the deleted row is asked about first
// and wins. Anything else is a plain refusal that keeps its text for the failure message.
Wynik ZWyjatku(const std::exception& e)
{
    const QString t = QString::fromUtf8(e.what());
    if (dynamic_cast<const mir::WierszUsuniety*>(&e))
        return {Skutek::Usuniety, t};
    if (dynamic_cast<const mir::KonfliktZapisu*>(&e))
        return {Skutek::Konflikt, t};
    return {Skutek::Odmowa, t};
}

// A refusal told as text only: the conflict's own message tells which.
Wynik ZTekstu(const QString& t)
{
    // A conflict with no field to name is how a deleted row is worded, so the message built from
    // an empty list is the one to compare with. It is compared whole, and before the check of the
    // opening words.
    if (t == mir::OpisKonfliktu({}))
        return {Skutek::Usuniety, t};
    // The rest of a conflict's message depends on the fields and their values, so only its opening
    // can be compared. If that wording changes, this text must change with it, or the conflicts of
    // the paths that return text will be reported as Odmowa.
    if (t.startsWith(QStringLiteral("Od chwili odczytania")))
        return {Skutek::Konflikt, t};
    return {Skutek::Odmowa, t};
}

// The save of a path: read as its window reads, the user's typing applied; each call saves again, as the user
// does after a refusal.
using Zapis = std::function<Wynik()>;

// One save path as a row of data. The texts are pieces of SQL: a SET without its keyword, or a
// condition that Spelnia puts in brackets. The id that the insert returns must be the value of the
// klucz column, because each later query finds the row by it.
struct Sciezka {
    const char* nazwa;
    QString tabela, klucz;
    // Columns the insert does not name stay NULL unless the table gives them a default, and
    // several of the conditions below count on that, such as "kredyt is null".
    QString wiersz;  // the insert of the row as imports leave it
    // The other station changes fields the window shows and the user leaves: each SET, then what must hold.
    QList<QPair<QString, QString>> nietkniete;
    // Checked after each save that should succeed, and required to be false after the one the
    // trigger swallows, so it must not already hold for the freshly inserted row.
    QString wpisane;  // what holds once the user's typing is stored
    // Both change one field: the other's SET, the field's label and value now in the message, the column's
    // name that must not be there, and what holds until the user saves again.
    QString wspolne, etykieta, wartoscInnego, kolumna, poWspolnym;
    // Opening reads the row and applies the typing at once, and hands back only the save. That
    // split lets the test put the other station's change exactly between the two.
    std::function<Zapis(TMirDM&, int id)> otworz;
    // The other station's SET that stores exactly what the user types.
    QString jakWpisane;
};

// gtest builds a new fixture for each test, so each test gets its own database module. The loops
// inside one test share it and have to clean up between their cases themselves.
class DwieStacje : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running on a database that did not open.
    void SetUp() override { ASSERT_TRUE(modul.Otwarty()) << modul.Blad().toStdString(); }

    // Returns once the tool has ended with its exit code, so the change is in place before the
    // save that follows. A failed ASSERT leaves only this function, which is why the callers wrap
    // it in ASSERT_NO_FATAL_FAILURE to stop the test too.
    void InneStanowisko(const QString& sql)
    {
        // The semicolon is added here, so callers pass one statement without it. The text goes
        // over as UTF-8 because the values hold Polish letters.
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(modul.db().FileName(), kKlucz,
                                                                    wspolne::ZaladujRozszerzenie() + sql.toUtf8() + ";\n");
        ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    }
    // True only when the row exists and the condition holds, so a deleted row fails it as well.
    // The conditions use "is" rather than "=", because in SQLite "is" also compares NULL and gives
    // a plain yes or no. The id is bound; names and the condition cannot be, so they are put in as
    // text, in one arg call that does not rescan what it inserted.
    bool Spelnia(const QString& tabela, const QString& klucz, int id, const QString& warunek)
    {
        return wspolne::Wartosc(modul.db(), QStringLiteral("select count(*) from %1 where %2 = ? and (%3)")
                                                .arg(tabela, klucz, warunek),
                                {id})
                   .toInt() == 1;
    }
    // The module and the sqlcipher tool must get the same bytes, or the tool could not read the
    // file the module has open.
    static inline const QByteArray kKlucz = QByteArrayLiteral("klucz dwoch stacji");
    wspolne::ModulDanychTestowy modul{kKlucz};
};

// The patient card's data through the cursor: the card shows the row as CzytajDanePacjenta makes it.
Zapis OtworzKarte(TMirDM& dm, int id)
{
    // The cursor and the row as shown must outlive this function, since the returned save uses
    // them. They are shared rather than unique because std::function needs a callable that can be
    // copied.
    auto q = std::make_shared<mir::TADOQuery>(&dm.ADOBazaMirovel);
    q->SetSQL(QStringLiteral("select * from kartoteka where IDKARTY = ?"));
    q->SetParams({id});
    q->Open();
    auto pokazane = std::make_shared<DanePacjenta>(CzytajDanePacjenta(*q));
    // The typing goes into a copy, and pokazane keeps the card as it was shown. The save gets
    // both, so it can tell the phone the user typed from the fields the user left alone.
    DanePacjenta d = *pokazane;
    d.Telefon = QStringLiteral("700 700 700");
    return [&dm, q, pokazane, d] {
        QString blad;
        const NumerKarty karta = UstalNumerKarty(d.Prefiks, d.Numer, d.Nazwisko);
        // Success is a result of zero or more; otherwise the reason comes back as text in blad and
        // is sorted by ZTekstu. This closure refreshes neither the cursor nor pokazane after a
        // refusal, so when the second save of case (b) goes through, it is ZapiszPacjenta and the
        // cursor that made it possible.
        if (ZapiszPacjenta(dm, *q, d, karta, false, &blad, pokazane.get()) >= 0)
            return Wynik{Skutek::Zapisano, {}};
        return ZTekstu(blad);
    };
}

// The visit's data through the cursor, as the visit window saves it (the row as read is what it showed).
Zapis OtworzWizyte(TMirDM& dm, int id)
{
    auto q = std::make_shared<mir::TADOQuery>(&dm.ADOBazaMirovel);
    q->SetSQL(QStringLiteral("select * from wizyty where IDWIZYTY = ?"));
    q->SetParams({id});
    q->Open();
    DaneWizyty d = CzytajWizyte(*q);
    d.Opis = QStringLiteral("opis lekarza");
    return [q, d] {
        try {
            // Edit, filling the fields and Post are one unit, and the refusal comes out as an
            // exception from any of them.
            q->Edit();
            ZapiszWizyte(*q, d, 1);
            q->Post();
            return Wynik{Skutek::Zapisano, {}};
        } catch (const std::exception& e) {
            // Takes the cursor out of its editing state, so that the user's next save can begin
            // with Edit again.
            q->Cancel();
            return ZWyjatku(e);
        }
    };
}

// A visit tab's row through ZapiszPolaOkna: a procedure whose description the user fills with "0".
Zapis OtworzZakladke(TMirDM& dm, int id)
{
    // These two arrays, the select below, the list pokaz builds, the index 3 of the typed field
    // and the loop's bound of 4 share one order; a new column has to go into all of them. Being
    // static, the arrays are still there when the returned lambda runs.
    static const char* const kolumny[] = {"nazwa_proc", "dotyczy", "typ_proc", "opis_proc"};
    static const char* const etykiety[] = {"Nazwa", "Dotyczy", "Rodzaj", "Opis"};
    mir::DbConnection& db = dm.ADOBazaMirovel;
    // Opens a new query on each call, so it sees the row as it is at that moment. The values stay
    // raw, NULL included; turning them into what the tab shows is left to pokaz.
    const auto czytaj = [&db, id] {
        mir::TADOQuery q(&db);
        q.SetSQL(QStringLiteral("select nazwa_proc, dotyczy, typ_proc, opis_proc from procedury where id_procedury = ?"));
        q.SetParams({id});
        q.Open();
        QVariantList w;
        for (const char* k : kolumny)
            w << q.FieldByName(QLatin1String(k)).Value();
        return w;
    };
    // As the tab shows them: texts as texts, the kind as a number.
    const auto pokaz = [](const QVariantList& w) {
        // A NULL kind is shown as 0 and a NULL text as empty, so the values read and shown can
        // differ with nobody typing. If the other station then stores 1001 as the kind, the 0 in
        // the window still equals the 0 shown, the field counts as untouched and 1001 stays.
        return QVariantList{w[0].toString(), w[1].toString(), w[2].toInt(), w[3].toString()};
    };
    // These two are shared because a conflict replaces them, while wpisane is fixed. For the
    // description: read NULL, shown "", typed "0", now "5" gives a conflict; after the new reading
    // "5" is both read and shown, so the next save finds "0" to be a change over a value the user
    // has been told of.
    auto odczytane = std::make_shared<QVariantList>(czytaj());
    auto pokazane = std::make_shared<QVariantList>(pokaz(*odczytane));
    QVariantList wpisane = *pokazane;
    wpisane[3] = QStringLiteral("0");
    return [&db, id, czytaj, pokaz, odczytane, pokazane, wpisane] {
        // Built anew on each call, because the values read and shown may have been replaced since
        // the last one.
        QList<mir::PoleOkna> pola;
        for (int i = 0; i < 4; ++i)
            pola << mir::PoleOkna{QLatin1String(kolumny[i]), QString::fromUtf8(etykiety[i]), odczytane->value(i),
                                  pokazane->value(i), wpisane.value(i)};
        try {
            mir::ZapiszPolaOkna(db, QStringLiteral("procedury"), QStringLiteral("id_procedury"), id, pola);
            return Wynik{Skutek::Zapisano, {}};
        } catch (const std::exception& e) {
            const Wynik w = ZWyjatku(e);
            // As the tab does: the row as it is now is what the next save measures against.
            if (w.skutek == Skutek::Konflikt) {
                *odczytane = czytaj();
                *pokazane = pokaz(*odczytane);
            }
            return w;
        }
    };
}

// A reservation through ZapiszZmianyRezerwacji: the user writes a note.
Zapis OtworzRezerwacje(TMirDM& dm, int id)
{
    mir::DbConnection& db = dm.ADOBazaMirovel;
    auto odczyt = std::make_shared<mir::PolaRezerwacji>();
    // ADD_FAILURE and not ASSERT, which needs a function returning void.
    if (!mir::OdczytajPolaRezerwacji(db, id, *odczyt))
        ADD_FAILURE() << "no reservation";
    auto nowe = std::make_shared<mir::PolaRezerwacji>(*odczyt);
    nowe->Notatki = QStringLiteral("na czczo");
    return [&db, id, odczyt, nowe] {
        // This path neither throws nor returns bare text: its result says what happened and, for a
        // change elsewhere, carries the row as it is now.
        const mir::WynikZapisuRezerwacji w = mir::ZapiszZmianyRezerwacji(db, id, *odczyt, *nowe);
        switch (w.Wynik) {
        case mir::WynikZapisuRezerwacji::Zapisano:
            return Wynik{Skutek::Zapisano, {}};
        case mir::WynikZapisuRezerwacji::Usunieta:
            return Wynik{Skutek::Usuniety, {}};
        // The order of the two assignments matters. PolaDoPonowienia needs the old reading to tell
        // what the user changed; with odczyt overwritten first, the user's note could no longer be
        // told from the other station's.
        case mir::WynikZapisuRezerwacji::Zmieniona: {
            // As the editor does: the user's change over the row as it is now.
            *nowe = mir::PolaDoPonowienia(*odczyt, *nowe, w.Teraz);
            *odczyt = w.Teraz;
            return Wynik{Skutek::Konflikt, mir::TekstZmianyNaInnymStanowisku(w)};
        }
        default:
            return Wynik{Skutek::Odmowa, w.Blad};
        }
    };
}

// A dictionary entry as the dictionary dialog edits it: shown from the list, the name changed.
Zapis OtworzSlownik(TMirDM& dm, int id)
{
    // The list is a global shared by the whole program, so the flag is set before each load to
    // make it read the table again instead of keeping entries from an earlier case. The entry is
    // then looked up by its id; an id that is not in the list gives a default SL_Item.
    const auto zListy = [&dm, id] {
        SlownikWizyt.PrzeladujSlownik = true;
        WczytajSlownikWizyt(dm, 1);
        for (int i = 0; i < SlownikWizyt.Ilosc(); ++i)
            if (SlownikWizyt.Element(i).id == id)
                return SlownikWizyt.Element(i);
        return SL_Item();
    };
    // The entry as shown is what the save compares with and is replaced after a conflict; the
    // typed copy stays the same, so the second save brings the same new name.
    auto pokazany = std::make_shared<SL_Item>(zListy());
    SL_Item wpis = *pokazany;
    wpis.nazwa = QStringLiteral("Konsultacja kontrolna");
    return [&dm, zListy, pokazany, wpis] {
        try {
            ZapiszPozycjeSlownika(dm, wpis, 1, 1, pokazany.get());
            return Wynik{Skutek::Zapisano, {}};
        } catch (const std::exception& e) {
            // Only a conflict leads to a new reading; after a deletion there is no entry left to
            // show.
            const Wynik w = ZWyjatku(e);
            if (w.skutek == Skutek::Konflikt)
                *pokazany = zListy();
            return w;
        }
    };
}

// The station editor's data through the cursor: the administrator writes the station's description.
Zapis OtworzStanowisko(TMirDM& dm, int id)
{
    auto q = std::make_shared<mir::TADOQuery>(&dm.ADOBazaMirovel);
    q->SetSQL(QStringLiteral("select * from STANOWISKA where IDST = ?"));
    q->SetParams({id});
    q->Open();
    // As with the patient's card, the row as shown is kept apart from the copy that gets the
    // typing, and both go into the save.
    auto pokazane = std::make_shared<mir::DaneStanowiska>(mir::WczytajDaneStanowiska(*q));
    mir::DaneStanowiska d = *pokazane;
    d.Opis = QStringLiteral("gabinet na parterze");
    return [q, pokazane, d] {
        QString blad;
        // Refusals come back as false with a text, so the text is all that tells a conflict from a
        // deleted row.
        if (mir::ZapiszDaneStanowiska(*q, d, &blad, pokazane.get()))
            return Wynik{Skutek::Zapisano, {}};
        return ZTekstu(blad);
    };
}

// An SQL expression, not a text: char(13, 10) makes the CR LF that a plain literal would not show.
// It serves both the insert and the check afterwards, so a save that turned CR LF into LF or
// trimmed the last line break would fail the comparison. "||" binds tighter than "is", so the
// check needs no brackets.
const QString kNotatkiImportu = QStringLiteral("'uwagi z importu' || char(13, 10) || 'druga linia' || char(13, 10)");

// The values of a row follow the order of the fields in Sciezka. A new save path needs its opening
// function above and a row here, and then all the cases below run over it. The table must stay
// below kNotatkiImportu, since globals of one file are initialised in the order they are written.
const Sciezka kSciezki[] = {
    {"karta pacjenta", QStringLiteral("kartoteka"), QStringLiteral("IDKARTY"),
     QStringLiteral("insert into kartoteka (NAZWISKO, IMIE, PREFIXKARTY, TELEFON, NOTATKI) values ('Nowak', 'Jan', 'N',"
                    " '500 000 000', %1)")
         .arg(kNotatkiImportu),
     {{QStringLiteral("kredyt = 300, nrkarty = 7, KARTA = 'N-7', archiwum = 1"),
       QStringLiteral("kredyt is 300 and nrkarty is 7 and KARTA is 'N-7' and archiwum is 1 and NOTATKI is %1")
           .arg(kNotatkiImportu)},
      {QStringLiteral("NOTATKI = 'uczulenie na penicylinę'"),
       QStringLiteral("NOTATKI is 'uczulenie na penicylinę' and kredyt is null and nrkarty is null")}},
     QStringLiteral("TELEFON is '700 700 700'"),
     QStringLiteral("TELEFON = '600 100 200'"), QStringLiteral("Telefon"), QStringLiteral("600 100 200"),
     QStringLiteral("TELEFON"), QStringLiteral("TELEFON is '600 100 200'"), OtworzKarte, QStringLiteral("TELEFON = '700 700 700'")},
    {"dane wizyty", QStringLiteral("wizyty"), QStringLiteral("IDWIZYTY"),
     QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, OPIS, NazwaWizyty, ZMTypZdarzenia) values"
                    " (1, '2026-03-02', 'badanie', 'Porada', '4 Porada')"),
     {{QStringLiteral("KOSZT = 150, LiczbaPunktow = 2.5, ZMPayor = 2, typ_wizyty = 1"),
       QStringLiteral("KOSZT is 150 and LiczbaPunktow is 2.5 and ZMPayor is 2 and typ_wizyty is 1 and"
                      " DATAWIZYTY is '2026-03-02'")},
      {QStringLiteral("DATAWIZYTY = '2026-03-02 00:00:00', wynik_badania = 'b.z.'"),
       QStringLiteral("DATAWIZYTY is '2026-03-02 00:00:00' and wynik_badania is 'b.z.' and KOSZT is null")}},
     QStringLiteral("OPIS is 'opis lekarza'"),
     QStringLiteral("OPIS = 'opis z recepcji'"), QStringLiteral("Opis wizyty"), QStringLiteral("opis z recepcji"),
     QStringLiteral("OPIS"), QStringLiteral("OPIS is 'opis z recepcji'"), OtworzWizyte, QStringLiteral("OPIS = 'opis lekarza'")},
    {"zakładka wizyty", QStringLiteral("procedury"), QStringLiteral("id_procedury"),
     QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc) values (1, 1, 'Iniekcja')"),
     {{QStringLiteral("typ_proc = 1001, dotyczy = 'ząb 16'"),
       QStringLiteral("typ_proc is 1001 and dotyczy is 'ząb 16' and nazwa_proc is 'Iniekcja'")}},
     QStringLiteral("opis_proc is '0'"),
     QStringLiteral("opis_proc = '5'"), QStringLiteral("Opis"), QStringLiteral("5"), QStringLiteral("opis_proc"),
     QStringLiteral("opis_proc is '5'"), OtworzZakladke, QStringLiteral("opis_proc = '0'")},
    {"rezerwacja", QStringLiteral("Schedules"), QStringLiteral("IDREZ"),
     QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT) values"
                    " ('r1', 1, 1, '2026-03-02 09:00:00', '2026-03-02 09:30:00', 'Nowak Jan')"),
     {{QStringLiteral("Cena = 200, status = 2, POTW_SMS = 1"),
       QStringLiteral("Cena is 200 and status is 2 and POTW_SMS is 1 and ENDTIME is '2026-03-02 09:30:00'")}},
     QStringLiteral("NOTES is 'na czczo'"),
     QStringLiteral("NOTES = 'po południu'"), QStringLiteral("Opis"), QStringLiteral("po południu"),
     QStringLiteral("NOTES"), QStringLiteral("NOTES is 'po południu'"), OtworzRezerwacje, QStringLiteral("NOTES = 'na czczo'")},
    {"słownik", QStringLiteral("sl_wizyty"), QStringLiteral("id_wizyty"),
     QStringLiteral("insert into sl_wizyty (nazwa, grupa, idst) values ('Konsultacja', 'A', 1)"),
     {{QStringLiteral("cena = 200, czas = 30, LiczbaPunktow = 2.5"),
       QStringLiteral("cena is 200 and czas is 30 and LiczbaPunktow is 2.5 and grupa is 'A'")}},
     QStringLiteral("nazwa is 'Konsultacja kontrolna'"),
     QStringLiteral("nazwa = 'Konsultacja ogólna'"), QStringLiteral("Nazwa"), QStringLiteral("Konsultacja ogólna"),
     QStringLiteral("nazwa"), QStringLiteral("nazwa is 'Konsultacja ogólna'"), OtworzSlownik, QStringLiteral("nazwa = 'Konsultacja kontrolna'")},
    {"stanowisko", QStringLiteral("STANOWISKA"), QStringLiteral("IDST"),
     QStringLiteral("insert into STANOWISKA (NAZWA, NAZWA_LEKARZA, typ_sta) values ('Gabinet 2', 'dr Nowak', 0)"),
     {{QStringLiteral("max_poz = 3, SKALACZASU = 2, WRAutoCopy = 10, ZMNumerPWZGrupa = 12"),
       QStringLiteral("max_poz is 3 and SKALACZASU is 2 and WRAutoCopy is 10 and ZMNumerPWZGrupa is 12")}},
     QStringLiteral("OPIS is 'gabinet na parterze'"),
     QStringLiteral("OPIS = 'opis administratora'"), QStringLiteral("Opis"), QStringLiteral("opis administratora"),
     QStringLiteral("OPIS"), QStringLiteral("OPIS is 'opis administratora'"), OtworzStanowisko, QStringLiteral("OPIS = 'gabinet na parterze'")},
};

// Takes each path through the same cases, each on a new row: insert, open the window, change the
// row from the other station, save, then look at both the result told and the row stored. The
// opening has to come before the other station's change, or the window would simply read the new
// values and there would be nothing to decide.
TEST_F(DwieStacje, KazdaSciezkaZapisuTejSamejRegule)
{
    for (const Sciezka& s : kSciezki) {
        SCOPED_TRACE(s.nazwa);
        // Empties the whole table before inserting, so no row of an earlier case remains and the
        // count of 0 in case (c) is meaningful.
        const auto nowy = [&] {
            wspolne::Wykonaj(modul.db(), QStringLiteral("delete from %1").arg(s.tabela));
            return wspolne::WstawWiersz(modul.db(), s.wiersz);
        };
        // The names and the SET go in first and the id with a second arg call, which fills the
        // lowest marker still left. A SET must therefore not contain a percent sign followed by a
        // digit.
        const auto inne = [&](int id, const QString& set) {
            InneStanowisko(QStringLiteral("update %1 set %2 where %3 = %4").arg(s.tabela, set, s.klucz).arg(id));
        };

        // (a) fields the window shows and the user leaves: saved at once, the other station's values kept
        for (const auto& [set, potem] : s.nietkniete) {
            SCOPED_TRACE(set.toStdString());
            const int id = nowy();
            const Zapis zapisz = s.otworz(modul.dm(), id);
            ASSERT_NO_FATAL_FAILURE(inne(id, set));
            const Wynik w = zapisz();
            EXPECT_EQ(w.skutek, Skutek::Zapisano) << Nazwa(w.skutek) << ": " << w.komunikat.toStdString();
            // Both halves matter: the first condition fails if the window writes back the old
            // values it showed, the second if the user's typing got lost on the way.
            EXPECT_TRUE(Spelnia(s.tabela, s.klucz, id, potem)) << potem.toStdString();
            EXPECT_TRUE(Spelnia(s.tabela, s.klucz, id, s.wpisane)) << s.wpisane.toStdString();
        }

        // (b) both change one field: told by its label with its value now, nothing written; saved again after
        // the message, the user's typing goes in
        {
            const int id = nowy();
            const Zapis zapisz = s.otworz(modul.dm(), id);
            ASSERT_NO_FATAL_FAILURE(inne(id, s.wspolne));
            const Wynik w = zapisz();
            EXPECT_EQ(w.skutek, Skutek::Konflikt) << Nazwa(w.skutek) << ": " << w.komunikat.toStdString();
            EXPECT_TRUE(w.komunikat.contains(s.etykieta)) << w.komunikat.toStdString();
            EXPECT_TRUE(w.komunikat.contains(s.wartoscInnego)) << w.komunikat.toStdString();
            // The case of letters counts: the column nazwa and the label Nazwa differ by the first
            // letter alone, so a search blind to case would find the label and fail. The second
            // half skips the check for a path whose label is the column's name itself.
            EXPECT_FALSE(w.komunikat.contains(s.kolumna, Qt::CaseSensitive) && s.kolumna != s.etykieta)
                << w.komunikat.toStdString();
            // The refused save must leave the other station's value in place, not half of the
            // user's changes.
            EXPECT_TRUE(Spelnia(s.tabela, s.klucz, id, s.poWspolnym)) << s.poWspolnym.toStdString();
            // The same closure again with the same typing. The user has now been told of the other
            // value, so overwriting it is a decision and not an accident.
            const Wynik ponownie = zapisz();
            EXPECT_EQ(ponownie.skutek, Skutek::Zapisano) << Nazwa(ponownie.skutek) << ": "
                                                          << ponownie.komunikat.toStdString();
            EXPECT_TRUE(Spelnia(s.tabela, s.klucz, id, s.wpisane)) << s.wpisane.toStdString();
        }

        // (b2) both stored the same value: nothing to overwrite, so no conflict; the other station's other
        // fields stay as it left them
        {
            const int id = nowy();
            const Zapis zapisz = s.otworz(modul.dm(), id);
            // One update stores the user's own value together with the first untouched fields, so
            // nietkniete must not be empty and must not set the same column. For the card, the
            // phone was read as '500 000 000', and both the row and the user now have '700 700
            // 700': changed since the reading, yet nothing to ask about.
            ASSERT_NO_FATAL_FAILURE(inne(id, s.jakWpisane + QStringLiteral(", ") + s.nietkniete.first().first));
            const Wynik w = zapisz();
            EXPECT_EQ(w.skutek, Skutek::Zapisano) << Nazwa(w.skutek) << ": " << w.komunikat.toStdString();
            EXPECT_TRUE(Spelnia(s.tabela, s.klucz, id, s.wpisane)) << s.wpisane.toStdString();
            EXPECT_TRUE(Spelnia(s.tabela, s.klucz, id, s.nietkniete.first().second))
                << s.nietkniete.first().second.toStdString();
        }

        // (c) the row deleted meanwhile: told
        {
            const int id = nowy();
            const Zapis zapisz = s.otworz(modul.dm(), id);
            ASSERT_NO_FATAL_FAILURE(
                InneStanowisko(QStringLiteral("delete from %1 where %2 = %3").arg(s.tabela, s.klucz).arg(id)));
            const Wynik w = zapisz();
            // An update that finds no row raises no SQL error, so a save has to notice the missing
            // row itself, and must call it deleted, not changed.
            EXPECT_EQ(w.skutek, Skutek::Usuniety) << Nazwa(w.skutek) << ": " << w.komunikat.toStdString();
            // The save must not bring the deleted row back by inserting it again.
            EXPECT_EQ(wspolne::Wartosc(modul.db(), QStringLiteral("select count(*) from %1").arg(s.tabela)).toInt(), 0);
        }

        // (d) the row changed and changed back between the write and its check (a trigger there drops the
        // write): never told as saved
        {
            // raise(ignore) drops the update of the row without any error, so a save that took the
            // lack of an error for success would report Zapisano here. The trigger is created
            // after the window is opened, as the other station's changes are in the other cases.
            const int id = nowy();
            const Zapis zapisz = s.otworz(modul.dm(), id);
            ASSERT_NO_FATAL_FAILURE(InneStanowisko(
                QStringLiteral("create trigger regula_bez_zmian before update on %1 begin select raise(ignore); end")
                    .arg(s.tabela)));
            const Wynik w = zapisz();
            // Any refusal will do, a conflict or another one; what counts is that the user is not
            // told the data is stored when it is not.
            EXPECT_NE(w.skutek, Skutek::Zapisano);
            EXPECT_FALSE(Spelnia(s.tabela, s.klucz, id, s.wpisane));
            // The paths share one database and the trigger's name is fixed, so a trigger left
            // behind would make the next path's create fail.
            ASSERT_NO_FATAL_FAILURE(InneStanowisko(QStringLiteral("drop trigger regula_bez_zmian")));
        }
    }
}

// A date stored without its time and stored again as the same day with 00:00:00 at another station is one
// value: moving the visit to another day goes through.
TEST_F(DwieStacje, DataTegoSamegoDniaWInnejPostaciToTaSamaWartosc)
{
    // Written out here rather than through OtworzWizyte, because that one types a description and
    // this case needs the date changed.
    const int id = wspolne::WstawWiersz(modul.db(), QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, OPIS)"
                                                                  " values (1, '2026-03-02', 'badanie')"));
    mir::TADOQuery q(&modul.db());
    q.SetSQL(QStringLiteral("select * from wizyty where IDWIZYTY = ?"));
    q.SetParams({id});
    q.Open();
    DaneWizyty d = CzytajWizyte(q);
    // Three values meet in the save: read '2026-03-02', now '2026-03-02 00:00:00', typed 5 March.
    // The first two are the same for a DateTime column, so the row counts as unchanged and the new
    // day is written.
    d.Data = QDate(2026, 3, 5);
    ASSERT_NO_FATAL_FAILURE(
        InneStanowisko(QStringLiteral("update wizyty set DATAWIZYTY = '2026-03-02 00:00:00' where IDWIZYTY = %1").arg(id)));
    try {
        q.Edit();
        ZapiszWizyte(q, d, 1);
        q.Post();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    // The new date is stored with its time, although the row began without one.
    EXPECT_EQ(wspolne::Wartosc(modul.db(), QStringLiteral("select DATAWIZYTY from wizyty where IDWIZYTY = ?"), {id})
                  .toString(),
              QStringLiteral("2026-03-05 00:00:00"));
}

// A reservation's start, length and texts, each compared exactly: a resize elsewhere is not overwritten by a
// resize here, a caption whose case another station corrected is not taken for the one read, and a capital
// the user corrects is a change.
TEST_F(DwieStacje, RezerwacjaCzasITekstyPorownaneDokladnie)
{
    using mir::PolaRezerwacji;
    using mir::WynikZapisuRezerwacji;
    // Start and length are separate fields, the length in seconds, while the table keeps start and
    // end. Moving both times by an hour changes only the start; moving ENDTIME alone changes the
    // length. So with 09:00 to 09:30 read, 09:45 stored elsewhere and the start moved here to
    // 10:00, the length of 45 minutes comes from the row and the end becomes 10:45, not 10:30.
    const struct {
        const char* opis;
        const char* inne;  // the other station's SET; "" none
        std::function<void(PolaRezerwacji&)> zmiana;
        WynikZapisuRezerwacji::Rodzaj wynik;
        const char* pole;  // the field told, for Zmieniona
        const char* potem;  // what holds afterwards
    } przypadki[] = {
        {"both resize", "ENDTIME = '2026-03-02 09:45:00'", [](PolaRezerwacji& r) { r.Dlugosc = 3600; },
         WynikZapisuRezerwacji::Zmieniona, "Czas trwania", "ENDTIME is '2026-03-02 09:45:00'"},
        {"moved elsewhere, the note written here", "STARTTIME = '2026-03-02 10:00:00', ENDTIME = '2026-03-02 10:30:00'",
         [](PolaRezerwacji& r) { r.Notatki = QStringLiteral("na czczo"); }, WynikZapisuRezerwacji::Zapisano, "",
         "STARTTIME is '2026-03-02 10:00:00' and ENDTIME is '2026-03-02 10:30:00' and NOTES is 'na czczo'"},
        {"resized elsewhere, moved here: the length from there", "ENDTIME = '2026-03-02 09:45:00'",
         [](PolaRezerwacji& r) { r.Poczatek = r.Poczatek.addSecs(3600); }, WynikZapisuRezerwacji::Zapisano, "",
         "STARTTIME is '2026-03-02 10:00:00' and ENDTIME is '2026-03-02 10:45:00'"},
        {"the caption's case corrected elsewhere", "SUBJECT = 'NOWAK JAN'",
         [](PolaRezerwacji& r) { r.Temat = QStringLiteral("Nowak Janina"); }, WynikZapisuRezerwacji::Zmieniona, "Osoba",
         "SUBJECT is 'NOWAK JAN'"},
        {"a capital corrected here", "", [](PolaRezerwacji& r) { r.Temat = QStringLiteral("Nowak Jan"); },
         WynikZapisuRezerwacji::Zapisano, "", "SUBJECT is 'Nowak Jan'"},
        {"moved to the same start elsewhere: no conflict, the note typed here goes in",
         "STARTTIME = '2026-03-02 10:00:00', ENDTIME = '2026-03-02 10:30:00'",
         [](PolaRezerwacji& r) {
             // The start is now 10:00 on both sides and the length is still 30 minutes, so only
             // the note is left to write.
             r.Poczatek = r.Poczatek.addSecs(3600);
             r.Notatki = QStringLiteral("na czczo");
         },
         WynikZapisuRezerwacji::Zapisano, "",
         "STARTTIME is '2026-03-02 10:00:00' and ENDTIME is '2026-03-02 10:30:00' and NOTES is 'na czczo'"},
        {"resized to the same length elsewhere: no conflict", "ENDTIME = '2026-03-02 09:45:00'",
         [](PolaRezerwacji& r) { r.Dlugosc = 45 * 60; }, WynikZapisuRezerwacji::Zapisano, "",
         "STARTTIME is '2026-03-02 09:00:00' and ENDTIME is '2026-03-02 09:45:00'"},
        {"moved elsewhere to the start typed here, the caption to another: the caption told",
         "STARTTIME = '2026-03-02 10:00:00', ENDTIME = '2026-03-02 10:30:00', SUBJECT = 'Kowalska Ewa'",
         [](PolaRezerwacji& r) {
             // The start agrees with the other station's and is no conflict. The caption has three
             // different values, read 'nowak jan', now 'Kowalska Ewa', typed 'Nowak Janina', so it
             // is the field the message must name.
             r.Poczatek = r.Poczatek.addSecs(3600);
             r.Temat = QStringLiteral("Nowak Janina");
         },
         WynikZapisuRezerwacji::Zmieniona, "Osoba", "SUBJECT is 'Kowalska Ewa'"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        wspolne::Wykonaj(modul.db(), QStringLiteral("delete from Schedules"));
        const int id = wspolne::WstawWiersz(
            modul.db(), QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME,"
                                       " SUBJECT) values ('r1', 1, 1, '2026-03-02 09:00:00', '2026-03-02 09:30:00',"
                                       " 'nowak jan')"));
        PolaRezerwacji odczyt;
        ASSERT_TRUE(mir::OdczytajPolaRezerwacji(modul.db(), id, odczyt));
        // A copy of the reading, so the fields that zmiana does not touch equal the ones read and
        // count as left alone.
        PolaRezerwacji nowe = odczyt;
        p.zmiana(nowe);
        // An empty text means the other station does nothing, and the save then has only the
        // user's own change to judge.
        if (*p.inne)
            ASSERT_NO_FATAL_FAILURE(InneStanowisko(
                QStringLiteral("update Schedules set %1 where IDREZ = %2").arg(QString::fromUtf8(p.inne)).arg(id)));
        // Called directly, not through OtworzRezerwacje, because the name of the field in the
        // result is checked too, and that wrapper gives back only the message.
        const WynikZapisuRezerwacji w = mir::ZapiszZmianyRezerwacji(modul.db(), id, odczyt, nowe);
        EXPECT_EQ(w.Wynik, p.wynik) << w.Blad.toStdString() << " " << w.Pole.toStdString();
        // For a save that went through, the expected name is empty, so a field named without need
        // fails as well.
        EXPECT_EQ(w.Pole, QString::fromUtf8(p.pole));
        EXPECT_TRUE(Spelnia(QStringLiteral("Schedules"), QStringLiteral("IDREZ"), id, QString::fromUtf8(p.potem)))
            << p.potem;
    }
}

// A field stored in a structure of the program's own (the card's notes in their sections, a visit description
// kept as a form) is shown in a refused save's message by what was typed into it, never by its markup.
TEST_F(DwieStacje, KomunikatPokazujeWpisanyTekstNieZapisWewnetrzny)
{
    // The other station stores these sections in the form TekstSekcji makes of them, so the
    // message has to lead back from that form to the words typed.
    SekcjePacjenta sekcje;
    sekcje.Leki = QStringLiteral("uczulenie na penicylinę");
    // A form with its type and one filled field. Of the two only the field's text, "macica bez
    // zmian", may reach the message; the type and the field names are markup.
    mir::RaportForm gin;
    mir::DodajPoleRaportu(gin, QStringLiteral("FORM_TYPE"), QStringLiteral("FORM_GIN"));
    mir::DodajPoleRaportu(gin, QStringLiteral("GIN_BADANIE_MA"), QStringLiteral("macica bez zmian"));
    // The updates come without a WHERE, which the loop adds. The stored forms are set between
    // apostrophes as they are, so the sample texts must not contain one.
    const struct {
        const char* opis;
        QString wiersz, inne, oczekiwany;
        std::function<Zapis(TMirDM&, int)> otworz;
    } przypadki[] = {
        {"the card's notes", QStringLiteral("insert into kartoteka (NAZWISKO, NOTATKI) values ('Nowak', 'stare')"),
         QStringLiteral("update kartoteka set NOTATKI = '%1'").arg(TekstSekcji(sekcje)),
         QStringLiteral("Uczulenia na leki: uczulenie na penicylinę"),
         [](TMirDM& dm, int id) {
             auto q = std::make_shared<mir::TADOQuery>(&dm.ADOBazaMirovel);
             q->SetSQL(QStringLiteral("select * from kartoteka where IDKARTY = ?"));
             q->SetParams({id});
             q->Open();
             auto pokazane = std::make_shared<DanePacjenta>(CzytajDanePacjenta(*q));
             DanePacjenta d = *pokazane;
             // This opener types into the notes instead of the phone, as OtworzKarte would, so
             // that both stations change NOTATKI and the save has to be refused.
             d.Sekcje.Opis = QStringLiteral("nowe");
             return Zapis([&dm, q, pokazane, d] {
                 QString blad;
                 if (ZapiszPacjenta(dm, *q, d, UstalNumerKarty(QStringLiteral("N"), QStringLiteral("1"), d.Nazwisko),
                                    false, &blad, pokazane.get()) >= 0)
                     return Wynik{Skutek::Zapisano, {}};
                 return ZTekstu(blad);
             });
         }},
        {"a visit description kept as a form", QStringLiteral("insert into wizyty (IDKARTYWIZYTY, OPIS) values (1, 'badanie')"),
         QStringLiteral("update wizyty set OPIS = '%1'").arg(mir::ZamienRaportNaTekst(gin)),
         QStringLiteral("Opis wizyty: „macica bez zmian”"), OtworzWizyte},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int id = wspolne::WstawWiersz(modul.db(), p.wiersz);
        const Zapis zapisz = p.otworz(modul.dm(), id);
        // rowid serves both tables without naming their key columns; the openers then look for the
        // same number in IDKARTY and IDWIZYTY.
        ASSERT_NO_FATAL_FAILURE(InneStanowisko(p.inne + QStringLiteral(" where rowid = %1").arg(id)));
        const Wynik w = zapisz();
        EXPECT_EQ(w.skutek, Skutek::Konflikt) << Nazwa(w.skutek) << ": " << w.komunikat.toStdString();
        EXPECT_TRUE(w.komunikat.contains(p.oczekiwany)) << w.komunikat.toStdString();
        // Pieces of the stored forms, section and form markers alike, each searched for in both
        // messages.
        for (const char* wewnetrzne : {"FORM_TYPE", "#@#", "GIN_BADANIE_MA", "FORM_OPIS"})
            EXPECT_FALSE(w.komunikat.contains(QLatin1String(wewnetrzne))) << w.komunikat.toStdString();
    }
}

}  // namespace
