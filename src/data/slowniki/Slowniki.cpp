// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "data/slowniki/Slowniki.h"

#include <QtCore/QHash>
#include <QtCore/QVariantList>

#include <functional>
#include <vector>

#include "data/slowniki/ICD10.h"
#include "data/db/RegulaZapisu.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/util/Teksty.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"

using mir::TADOQuery;

// Keeps six in-memory dictionaries in step with their database tables and answers two lookups: a
// discount level by points and a name by code. The table inside Rodzaj ties a kind number to its
// list, table and key column, so the kinds share their load, save and delete code. Saving and
// deleting change the database alone and set PrzeladujSlownik; the list shows the change once its
// loader runs again. The SQL goes through the shared dm.ADOQuery, so a result a caller left open
// there does not survive a call. For diagnoses the ICD-10 entries must be in the list before the
// stored ones are merged over them.
SL_SlownikList SlownikWizyt;
SL_SlownikList SlownikOpisow;
SL_SlownikList SlownikZalecen;
SL_SlownikList SlownikLekow;
SL_SlownikList SlownikRozpoznan;
SL_SlownikList SlownikOpisowFormularza;

bool SlownikiNaStanowisko = false;
QStringList PoziomyRabatu;

// Hands out a copy, so the entry stays valid while the list is changed; a reference from Element
// would not.
SL_Item SL_SlownikList::Pozycja(int i) const
{
    if (i < 0 || i >= m_pozycje.size())
        return {};
    return m_pozycje.at(i);
}

void SL_SlownikList::Zamien(int i, const SL_Item& item)
{
    if (i >= 0 && i < m_pozycje.size())
        m_pozycje[i] = item;
}

namespace {

// What the shared SQL needs to know about a kind. `slownik` points at one of the global lists and
// owns nothing; `klucz` is stored because sl_wizyty names its key differently from the other
// tables.
struct RodzajSlownika {
    SL_SlownikList* slownik;
    const char* tabela;
    const char* klucz;
};

// The kind number is the position in the table plus one, so the order of the rows carries meaning:
// kind 4 reads index 3, sl_leki. Any number outside 1..6 gives null, which the callers taking a
// number from outside must test.
const RodzajSlownika* Rodzaj(int rodzaj)
{
    static const RodzajSlownika kRodzaje[] = {
        {&SlownikWizyt, "sl_wizyty", "id_wizyty"},   {&SlownikOpisow, "sl_opisy", "id"},
        {&SlownikZalecen, "sl_zalecenia", "id"},     {&SlownikLekow, "sl_leki", "id"},
        {&SlownikRozpoznan, "sl_rozpoznania", "id"}, {&SlownikOpisowFormularza, "sl_opisy_form", "id"},
    };
    // The 6 must equal the number of rows above; PrzeladujSlowniki repeats the same bound in its
    // loop.
    if (rodzaj < 1 || rodzaj > 6)
        return nullptr;
    return &kRodzaje[rodzaj - 1];
}

QString T(TADOQuery& q, const char* pole) { return q.FieldByName(QLatin1String(pole)).AsString(); }
int I(TADOQuery& q, const char* pole) { return q.FieldByName(QLatin1String(pole)).AsInteger(); }

void WspolnePola(TADOQuery& q, SL_Item& it)
{
    it.grupa = T(q, "grupa");
    it.nazwa = T(q, "nazwa");
    it.kolor = I(q, "kolor");
}

using Kopiuj = std::function<void(TADOQuery&, SL_Item&)>;

// " where idst= ?" with its value when every station has its own entries.
QString WarunekStanowiska(const char* przed, int idStanowiska, QVariantList& parametry)
{
    if (!SlownikiNaStanowisko)
        return {};
    // The value is added together with its "?", so the parameters keep the order of the
    // placeholders. A caller with an earlier placeholder puts its own value in the list first.
    parametry << idStanowiska;
    return QLatin1String(przed) + QStringLiteral("idst= ?");
}

// Fills `lista` from the rows of `sql`; a failure anywhere leaves it empty.
void WczytajWiersze(TMirDM& dm, SL_SlownikList& lista, const QString& sql, const QVariantList& parametry,
                    const Kopiuj& kopiuj)
{
    // Emptied before the query runs, so that a failed query leaves no entries of the previous load
    // behind.
    lista.Wyczysc();
    TADOQuery& q = dm.ADOQuery;
    if (!TMirDM::Wykonaj(q, sql, true, parametry))
        return;
    // Reading a row can throw halfway through; the entries gathered so far are then dropped, since
    // a partial dictionary would look like a whole one.
    try {
        for (; !q.Eof(); q.Next()) {
            SL_Item it;
            kopiuj(q, it);
            lista.Dodaj(it);
        }
    } catch (const std::exception&) {
        lista.Wyczysc();
    }
}

// Common path of kinds 1 to 4; `kopiuj` moves the columns of one row into an entry. The result of
// Rodzaj is used without a null test, so `rodzaj` must be within 1..6.
void WczytajRodzaj(TMirDM& dm, int rodzaj, int idStanowiska, const Kopiuj& kopiuj)
{
    const RodzajSlownika* r = Rodzaj(rodzaj);
    if (!r->slownik->PrzeladujSlownik)
        return;
    QVariantList p;
    const QString sql = QStringLiteral("select * from ") + QLatin1String(r->tabela)
        + WarunekStanowiska(" where ", idStanowiska, p) + QStringLiteral(" order by nazwa");
    WczytajWiersze(dm, *r->slownik, sql, p, kopiuj);
    // Cleared whatever the outcome, so a failing query is not repeated at each use; a save, a
    // delete or PrzeladujSlowniki sets it again.
    r->slownik->PrzeladujSlownik = false;
}

// The entries users added or edited in sl_rozpoznania, in the order of their codes.
void WczytajWlasneRozpoznania(TMirDM& dm, int idStanowiska, SL_SlownikList& lista)
{
    QVariantList p;
    const QString sql = QStringLiteral("select * from sl_rozpoznania")
        + WarunekStanowiska(" where ", idStanowiska, p) + QStringLiteral(" order by kod, nazwa");
    WczytajWiersze(dm, lista, sql, p, [](TADOQuery& q, SL_Item& it) {
        it.id = I(q, "id");
        WspolnePola(q, it);
        it.kod = T(q, "kod");
        // An entry stored without a group joins the group of its code's first character, as the
        // file's entries are grouped: code J45 goes to group J.
        if (it.grupa.isEmpty())
            it.grupa = it.kod.left(1);
    });
}

// The file's entries first; a user's entry with the code of a file entry replaces it in place, so that an
// edited diagnosis shows once, as edited, and a later edit or delete reaches its row.
void DolaczWlasneRozpoznania(TMirDM& dm, int idStanowiska)
{
    // Loaded into a list of its own because WczytajWiersze empties its target, which would wipe
    // the file's entries.
    SL_SlownikList wlasne;
    WczytajWlasneRozpoznania(dm, idStanowiska, wlasne);
    if (wlasne.Ilosc() == 0)
        return;
    QHash<QString, int> zPliku;
    // Runs backwards because a later insert under the same key replaces the earlier one: for a
    // code at positions 42 and 10 the hash ends up with 10, the first occurrence. The positions
    // stay valid below, as Zamien shifts nothing and Dodaj appends.
    for (int i = SlownikRozpoznan.Ilosc() - 1; i >= 0; --i) {
        const SL_Item it = SlownikRozpoznan.Pozycja(i);
        // Entries without a code are left out, so a user's entry with an empty code is appended
        // instead of replacing one of them.
        if (it.id == -1 && !it.kod.isEmpty())
            zPliku.insert(it.kod, i);
    }
    for (int i = 0; i < wlasne.Ilosc(); ++i) {
        const SL_Item it = wlasne.Pozycja(i);
        const auto miejsce = zPliku.find(it.kod);
        if (miejsce != zPliku.end()) {
            SlownikRozpoznan.Zamien(miejsce.value(), it);
            // A place is given away once. With two stored entries of the same code, the first by
            // name replaces the file's entry and the second is appended, so neither is lost.
            zPliku.erase(miejsce);
        } else {
            SlownikRozpoznan.Dodaj(it);
        }
    }
}

}  // namespace

SL_SlownikList* SlownikRodzaju(int rodzaj)
{
    const RodzajSlownika* r = Rodzaj(rodzaj);
    return r ? r->slownik : nullptr;
}

void PrzeladujSlowniki()
{
    for (int r = 1; r <= 6; ++r)
        SlownikRodzaju(r)->PrzeladujSlownik = true;
}

void WczytajSlownikWizyt(TMirDM& dm, int idStanowiska)
{
    WczytajRodzaj(dm, 1, idStanowiska, [](TADOQuery& q, SL_Item& it) {
        it.id = I(q, "id_wizyty");
        WspolnePola(q, it);
        it.cena = I(q, "cena");
        it.czas = I(q, "czas");
        it.kod_procedury = T(q, "kod_procedury");
        it.LiczbaPunktow = q.FieldByName(QStringLiteral("LiczbaPunktow")).AsFloat();
        it.stawkaVat = T(q, "stawkaVat");
    });
}

void WczytajSlownikOpisow(TMirDM& dm, int idStanowiska)
{
    WczytajRodzaj(dm, 2, idStanowiska, [](TADOQuery& q, SL_Item& it) {
        it.id = I(q, "id");
        WspolnePola(q, it);
    });
}

void WczytajSlownikZalecen(TMirDM& dm, int idStanowiska)
{
    WczytajRodzaj(dm, 3, idStanowiska, [](TADOQuery& q, SL_Item& it) {
        it.id = I(q, "id");
        WspolnePola(q, it);
    });
}

void WczytajSlownikLekow(TMirDM& dm, int idStanowiska)
{
    WczytajRodzaj(dm, 4, idStanowiska, [](TADOQuery& q, SL_Item& it) {
        it.id = I(q, "id");
        WspolnePola(q, it);
        it.opakowanie = T(q, "opakowanie");
        it.dawkowanie = T(q, "dawkowanie");
        it.Odplatnosc = T(q, "Odplatnosc");
        it.uwagi = T(q, "uwagi");
    });
}

void WczytajSlownikRozpoznan(TMirDM& dm, int idStanowiska, mir::PytaniaIKomunikaty* komunikaty)
{
    if (!SlownikRozpoznan.PrzeladujSlownik)
        return;
    UslugiWizyt* wizyty = RejestrUslug().wizyty;
    if (!wizyty) {
        // The flag is still set here, so the overload passes its own test of it and does the whole
        // load.
        WczytajSlownikRozpoznan(dm, idStanowiska, PlikICD10(), komunikaty);
        return;
    }
    // After a stopped reading the list still holds part of the file; emptying it keeps the next
    // attempt from doubling those entries.
    SlownikRozpoznan.Wyczysc();
    const bool caly = wizyty->FormSlownikWybor().WczytajICD10(true);
    DolaczWlasneRozpoznania(dm, idStanowiska);
    // A reading the user stopped is done again at the next use.
    SlownikRozpoznan.PrzeladujSlownik = !caly;
}

void WczytajSlownikRozpoznan(TMirDM& dm, int idStanowiska, const QString& plikICD10,
                             mir::PytaniaIKomunikaty* komunikaty)
{
    if (!SlownikRozpoznan.PrzeladujSlownik)
        return;
    SlownikRozpoznan.Wyczysc();
    // A missing file does not end the load: the message is shown, the stored entries are still
    // added and the flag is cleared, so the message does not return at each use.
    if (!WczytajICD10(plikICD10, SlownikRozpoznan))
        mir::KomunikatyLubOkienne(komunikaty).Pokaz(KomunikatBrakICD10());
    DolaczWlasneRozpoznania(dm, idStanowiska);
    SlownikRozpoznan.PrzeladujSlownik = false;
}

void WczytajSlownikOpisowFormularza(TMirDM& dm, const QString& typ, int idStanowiska)
{
    // `typ` must be the first parameter, because the station condition adds its placeholder after
    // typ=?.
    QVariantList p{typ};
    const QString sql = QStringLiteral("select * from  sl_opisy_form where typ=?")
        + WarunekStanowiska(" and ", idStanowiska, p) + QStringLiteral(" order by nazwa");
    WczytajWiersze(dm, SlownikOpisowFormularza, sql, p, [](TADOQuery& q, SL_Item& it) {
        it.id = I(q, "id");
        it.grupa = T(q, "grupa");
        it.nazwa = T(q, "nazwa");
        // The form kind travels in `kod`; ZapiszPozycjeSlownika writes it back to the typ column.
        it.kod = T(q, "typ");
    });
    SlownikOpisowFormularza.PrzeladujSlownik = false;
}

// Lists the kind's columns with their new and shown values, reads the row by its key, then either
// appends a row or compares shown, entered and stored values field by field. All conflicts are
// gathered before the row enters edit mode, so a refused save writes nothing.
void ZapiszPozycjeSlownika(TMirDM& dm, const SL_Item& wpis, int rodzaj, int idStanowiska, const SL_Item* pokazany)
{
    const RodzajSlownika* r = Rodzaj(rodzaj);
    if (!r)
        return;
    // The columns of the kind with the entry's value and the value the dialog showed.
    struct Pole {
        const char* kolumna;
        QVariant wartosc;
        QVariant bylo;
    };
    // The dialog's label of a column, for a refused save's message.
    static const std::pair<const char*, const char*> etykiety[] = {
        {"grupa", "Grupa"},           {"nazwa", "Nazwa"},           {"kolor", "Kolor"},
        {"opakowanie", "Opakowanie"}, {"dawkowanie", "Dawkowanie"}, {"Odplatnosc", "Odpłatność"},
        {"uwagi", "Uwagi"},           {"kod", "Kod"},               {"typ", "Rodzaj formularza"},
        {"cena", "Cena"},             {"czas", "Czas"},             {"LiczbaPunktow", "Liczba punktów"},
        {"kod_procedury", "Kod procedury"}, {"stawkaVat", "Stawka VAT"}};
    const auto etykieta = [](const char* kolumna) {
        for (const auto& [k, e] : etykiety)
            if (qstrcmp(k, kolumna) == 0)
                return QString::fromUtf8(e);
        return QString::fromLatin1(kolumna);
    };
    // Without `pokazany` the shown values equal the entered ones and no field would count as
    // edited, which is why the comparisons below are also conditioned on `pokazany`.
    const SL_Item& p = pokazany ? *pokazany : wpis;
    // These three columns are all that kinds 2 and 3 store; the switch adds the rest for the other
    // kinds.
    std::vector<Pole> pola = {{"grupa", wpis.grupa, p.grupa}, {"nazwa", wpis.nazwa, p.nazwa}, {"kolor", wpis.kolor, p.kolor}};
    switch (rodzaj) {
    case 4:
        pola.insert(pola.end(), {{"opakowanie", wpis.opakowanie, p.opakowanie},
                                 {"dawkowanie", wpis.dawkowanie, p.dawkowanie},
                                 {"Odplatnosc", wpis.Odplatnosc, p.Odplatnosc},
                                 {"uwagi", wpis.uwagi, p.uwagi}});
        break;
    case 5:
        pola.push_back({"kod", wpis.kod, p.kod});
        break;
    case 6:
        pola.push_back({"typ", wpis.kod, p.kod});
        break;
    case 1:
        pola.insert(pola.end(), {{"cena", wpis.cena, p.cena},
                                 {"czas", wpis.czas, p.czas},
                                 {"LiczbaPunktow", wpis.LiczbaPunktow, p.LiczbaPunktow},
                                 {"kod_procedury", wpis.kod_procedury, p.kod_procedury},
                                 {"stawkaVat", wpis.stawkaVat, p.stawkaVat}});
        break;
    default:
        break;
    }
    // The setter follows the type of the SL_Item member held in the variant: LiczbaPunktow goes as
    // a float, cena as an integer. Changing a member's type therefore changes how its column is
    // written.
    auto ustaw = [](mir::TField& f, const QVariant& v) {
        if (v.typeId() == QMetaType::QString)
            f.SetAsString(v.toString());
        else if (v.typeId() == QMetaType::Double)
            f.SetAsFloat(v.toDouble());
        else
            f.SetAsInteger(v.toInt());
    };
    TADOQuery& q = dm.ADOQuery;
    q.Close();
    q.SetSQL(QStringLiteral("select * from ") + QLatin1String(r->tabela) + QStringLiteral(" where ")
             + QLatin1String(r->klucz) + QStringLiteral(" = ?"));
    q.SetParams({wpis.id});
    // Opened outside the try block: a failure here goes straight to the caller, with no edit begun
    // that would need cancelling.
    q.Open();
    try {
        // An entry the dialog showed whose row another station deleted meanwhile is told; without what was shown
        // the entry is stored again rather than lost.
        if (pokazany && wpis.id != -1 && q.IsEmpty())
            throw mir::WierszUsuniety();
        if (wpis.id == -1 || q.IsEmpty()) {
            q.Append();
            q.FieldByName(QStringLiteral("idst")).SetAsInteger(idStanowiska);
            q.FieldByName(QStringLiteral("pozycja")).SetAsInteger(1);
            for (const Pole& f : pola)
                ustaw(q.FieldByName(QLatin1String(f.kolumna)), f.wartosc);
        } else {
            // Only what the user changed in the dialog, and only while the row still holds what the dialog showed:
            // the dialog was filled from the list read earlier, and another station may have changed the entry.
            // The stored value read as the list reads it into an entry.
            auto jakWLiscie = [](mir::TField& f, const QVariant& wzor) -> QVariant {
                // The shown value's type decides how the column is read, so text is compared with
                // text and a number with a number.
                if (wzor.typeId() == QMetaType::QString)
                    return f.AsString();
                if (wzor.typeId() == QMetaType::Double)
                    return f.AsFloat();
                return f.AsInteger();
            };
            QList<mir::ZmienionePole> inne;
            std::vector<const Pole*> zmienione;
            // Take a price shown as 100 and typed as 120. Stored 100 is overwritten with 120;
            // stored 120 is left alone; stored 110 is a conflict. If the user left 100 untouched,
            // a stored 110 stays.
            for (const Pole& f : pola) {
                // Without what was shown, the entry is written whole over the row as it is.
                if (pokazany && !mir::PoleEdytowane(f.bylo, f.wartosc))
                    continue;
                mir::TField& teraz = q.FieldByName(QLatin1String(f.kolumna));
                if (pokazany && mir::PoleEdytowane(f.bylo, jakWLiscie(teraz, f.bylo))) {
                    // another station stored what the user typed: nothing to overwrite
                    if (!mir::PoleEdytowane(f.wartosc, jakWLiscie(teraz, f.bylo)))
                        continue;
                    inne << mir::ZmienionePole{etykieta(f.kolumna), teraz.Value()};
                }
                zmienione.push_back(&f);
            }
            // Thrown after the loop, so a single message can name all the conflicting fields.
            if (!inne.isEmpty())
                throw mir::KonfliktZapisu(inne);
            // Possible only with `pokazany`: without it the list holds at least grupa, nazwa and
            // kolor.
            if (zmienione.empty()) {
                // the list still shows what was there before another station's save
                r->slownik->PrzeladujSlownik = true;
                return;
            }
            q.Edit();
            q.FieldByName(QStringLiteral("pozycja")).SetAsInteger(1);
            for (const Pole* f : zmienione) {
                mir::TField& pole = q.FieldByName(QLatin1String(f->kolumna));
                pole.DisplayLabel = etykieta(f->kolumna);
                ustaw(pole, f->wartosc);
            }
        }
        q.Post();
    } catch (...) {
        // Takes the shared query out of its pending edit before the error travels on. An exception
        // from Cancel is swallowed, so the final throw passes on the original error.
        try {
            q.Cancel();
        } catch (...) {
        }
        throw;
    }
    r->slownik->PrzeladujSlownik = true;
}

void UsunPozycjeSlownika(TMirDM& dm, int id, int rodzaj)
{
    const RodzajSlownika* r = Rodzaj(rodzaj);
    if (!r)
        return;
    // The table and key names come from the fixed table in Rodzaj, so they can be joined into the
    // text; the id is bound.
    TMirDM::Wykonaj(dm.ADOQuery,
                    QStringLiteral("delete from ") + QLatin1String(r->tabela) + QStringLiteral(" where ")
                        + QLatin1String(r->klucz) + QStringLiteral(" = ?"),
                    false, {id});
    r->slownik->PrzeladujSlownik = true;
}

// For kind 5 this removes the stored entries alone; those of the ICD-10 file come back with the
// next load.
void UsunSlownik(TMirDM& dm, int rodzaj, const QString& typ, int idStanowiska)
{
    const RodzajSlownika* r = Rodzaj(rodzaj);
    if (!r)
        return;
    QVariantList p;
    QString sql = QStringLiteral("delete from ") + QLatin1String(r->tabela) + QStringLiteral(" where ");
    if (rodzaj == 6) {
        sql += QStringLiteral("typ=? and ");
        p << typ;
    }
    // The 1=1 keeps the statement valid when no station condition follows. Kind 6 with per-station
    // entries becomes "typ=? and  1=1  and idst= ?" with `typ` and then the station; kind 2
    // without them deletes the whole table.
    sql += QStringLiteral(" 1=1 ") + WarunekStanowiska(" and ", idStanowiska, p);
    TMirDM::Wykonaj(dm.ADOQuery, sql, false, p);
    r->slownik->PrzeladujSlownik = true;
}

int PoziomRabatu(const QStringList& poziomy, int punkty)
{
    // A level's threshold is the value of the first line of that level, as a name=value list reads it.
    auto nazwa = [](const QString& linia) {
        const qsizetype p = linia.indexOf(QLatin1Char('='));
        return p < 0 ? QString() : linia.left(p);
    };
    // Text that cannot be read as a number counts as 0: such a level is never chosen, and such a
    // threshold is met by any points from 0 up.
    auto liczba = [](const QString& tekst) {
        int v = 0;
        return mir::CzytajLiczbe(tekst, v) ? v : 0;
    };
    int najlepszy = 0;
    for (const QString& linia : poziomy) {
        const QString n = nazwa(linia);
        if (n.isEmpty())
            continue;
        int prog = 0;
        // With 10=300 followed by 10=200, both lines get the threshold 300, so 250 points do not
        // earn level 10.
        for (const QString& l : poziomy)
            if (l.indexOf(QLatin1Char('=')) >= 0 && nazwa(l).compare(n, Qt::CaseInsensitive) == 0) {
                prog = liczba(l.mid(n.size() + 1));
                break;
            }
        const int poziom = liczba(n);
        if (prog <= punkty && poziom > najlepszy)
            najlepszy = poziom;
    }
    return najlepszy;
}

int PoziomRabatu(int punkty) { return PoziomRabatu(PoziomyRabatu, punkty); }

// Codes are compared exactly, with regard to case. A match with an empty name returns that empty
// name even when `kodGdyBrak` is set.
QString NazwaZeSlownika(const SL_SlownikList& lista, const QString& kod, bool kodGdyBrak)
{
    for (int i = 0; i < lista.Ilosc(); ++i)
        if (lista.Element(i).kod == kod)
            return lista.Element(i).nazwa;
    return kodGdyBrak ? kod : QString();
}
