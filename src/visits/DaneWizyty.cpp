/*
 * Carries a visit between a query row and DaneWizyty, and keeps the rules that surround its
 * saving. CzytajWizyte fills the structure from the current row; ZapiszWizyte assigns back the
 * fields that differ from what the window showed, but it neither posts the row nor writes the
 * visit's number, station, ZMStatus or ZMRefID. The remaining functions work on plain values: they
 * recognise a description kept as a form, check the required fields, work out the medical event's
 * next status, and supply the window's title, read-only rules and lists.
 */
#include "visits/DaneWizyty.h"

#include "data/util/DataCzas.h"
#include "data/raport/RaportForm.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/db/RegulaZapisu.h"
#include "data/db/TADOQuery.h"

namespace {

const QString kNotatkiPriv = QStringLiteral("notatki_priv");

QString Tekst(mir::TADOQuery& q, const char* pole)
{
    return q.FieldByName(QString::fromLatin1(pole)).AsString();
}

int Liczba(mir::TADOQuery& q, const char* pole)
{
    return q.FieldByName(QString::fromLatin1(pole)).AsInteger();
}

void UstawTekst(mir::TADOQuery& q, const char* pole, const QString& wartosc)
{
    q.FieldByName(QString::fromLatin1(pole)).SetAsString(wartosc);
}

void UstawLiczbe(mir::TADOQuery& q, const char* pole, int wartosc)
{
    q.FieldByName(QString::fromLatin1(pole)).SetAsInteger(wartosc);
}

}  // namespace

// Reads the row the query stands on and does not move it. A column added here usually needs its
// pair in ZapiszWizyte and a label in OpiszPolaWizyty, or it will be shown but not saved.
DaneWizyty CzytajWizyte(mir::TADOQuery& q)
{
    DaneWizyty d;
    d.IdWizyty = Liczba(q, "IDWIZYTY");
    mir::TField& st = q.FieldByName(QStringLiteral("idstanowisko"));
    // A NULL station is turned into -1, so it stays apart from real station numbers.
    d.IdStanowiska = st.IsNull() ? -1 : st.AsInteger();
    d.Opis = Tekst(q, "opis");
    d.Zalecenia = Tekst(q, "zalecenia");
    // This column is looked up with FindField because a query may come without it; the notes then
    // keep their default. ZapiszWizyte makes the same test.
    if (mir::TField* n = q.FindField(kNotatkiPriv))
        d.NotatkiPriv = n->AsString();
    // The order matters: ZapiszWizyte writes places 0 to 3 back to recepta, recepta2, recepta3 and
    // recepta4.
    d.Recepty = {Tekst(q, "recepta"), Tekst(q, "recepta2"), Tekst(q, "recepta3"), Tekst(q, "recepta4")};
    d.Koszt = Liczba(q, "KOSZT");
    const QDateTime data = q.FieldByName(QStringLiteral("datawizyty")).AsDateTime();
    // Day numbers of 10 or below are the blank dates of old records, not visits of January 1900.
    if (data.isValid() && mir::DataCzasNaDzien(data) > 10) {
        // One column is split into a date and a time here and joined again on saving. For a blank
        // date both keep their defaults.
        d.Data = data.date();
        d.Godzina = data.time();
    }
    d.Nazwa = Tekst(q, "NazwaWizyty");
    d.JedKier = Tekst(q, "JedKier");
    d.Rozpoznanie = Tekst(q, "rozpoznanie");
    d.RozpoznaniaUser = Tekst(q, "rozpoznania_user");
    d.KodProcedury = Tekst(q, "kod_procedury");
    d.LiczbaPunktow = q.FieldByName(QStringLiteral("LiczbaPunktow")).AsFloat();
    d.StawkaVat = Tekst(q, "stawkaVat");
    d.EwusStatus = Tekst(q, "eWUS_status");
    d.EwusOperacja = Tekst(q, "eWUS_IDOPERACJI");
    mir::TField& numer = q.FieldByName(QStringLiteral("numer_badania"));
    // A NULL number leaves the optional empty, which keeps "no number" apart from the number 0.
    if (!numer.IsNull())
        d.NumerBadania = numer.AsInteger();
    d.WynikBadania = Tekst(q, "wynik_badania");
    d.Pole1 = Tekst(q, "pole1");
    d.Pole2 = Tekst(q, "pole2");
    d.OpisPola1 = Tekst(q, "opispola1");
    d.OpisPola2 = Tekst(q, "opispola2");
    // Any type other than 1 reads as not a procedure.
    d.Zabieg = Liczba(q, "typ_wizyty") == 1;
    d.Zdarzenie.Typ = Tekst(q, "ZMTypZdarzenia");
    d.Zdarzenie.Platnik = Liczba(q, "ZMPayor");
    d.Zdarzenie.OddzialNFZ = Tekst(q, "ZMNFZOddzial");
    d.Zdarzenie.Skierowanie = Liczba(q, "ZMSkierowanie");
    d.Zdarzenie.OID = Tekst(q, "ZMSkierowanieOID");
    d.Zdarzenie.Numer = Tekst(q, "ZMSkierowanieNumer");
    d.ZMStatus = Liczba(q, "ZMStatus");
    d.ZMRefID = Tekst(q, "ZMRefID");
    return d;
}

namespace {

// The window's label of each column the visit's save writes, for a refused save's message.
void OpiszPolaWizyty(mir::TADOQuery& q)
{
    static const std::pair<const char*, const char*> etykiety[] = {
        {"opis", "Opis wizyty"},
        {"zalecenia", "Zalecenia"},
        {"notatki_priv", "Notatki prywatne"},
        {"ZMTypZdarzenia", "Typ zdarzenia"},
        {"ZMPayor", "Płatnik"},
        {"ZMNFZOddzial", "Oddział NFZ"},
        {"ZMSkierowanie", "Skierowanie"},
        {"ZMSkierowanieOID", "OID usługodawcy"},
        {"ZMSkierowanieNumer", "Numer skierowania"},
        {"rozpoznania_user", "Rozpoznanie kliniczne"},
        {"NazwaWizyty", "Nazwa wizyty"},
        {"JedKier", "Jednostka kierująca"},
        {"recepta", "Recepta 1"},
        {"recepta2", "Recepta 2"},
        {"recepta3", "Recepta 3"},
        {"recepta4", "Recepta 4"},
        {"KOSZT", "Koszt"},
        {"datawizyty", "Data wizyty"},
        {"typ_wizyty", "Zabieg"},
        {"numer_badania", "Numer badania"},
        {"wynik_badania", "Wynik badania"},
        {"pole1", "Pole 1"},
        {"pole2", "Pole 2"},
        {"opispola1", "Opis pola 1"},
        {"opispola2", "Opis pola 2"},
        {"kod_procedury", "Kod procedury"},
        {"LiczbaPunktow", "Liczba punktów"},
        {"stawkaVat", "Stawka VAT"},
        {"eWUS_status", "eWUŚ"},
        {"eWUS_IDOPERACJI", "eWUŚ: operacja"},
    };
    // Columns the query does not have are passed over. The labels contain Polish letters and are
    // decoded as UTF-8, while the column names are plain ASCII.
    for (const auto& [kolumna, etykieta] : etykiety)
        if (mir::TField* f = q.FindField(QLatin1String(kolumna)))
            f->DisplayLabel = QString::fromUtf8(etykieta);
    // A description kept as a form (gynaecology, cosmetology, the second form) is shown by what was typed
    // into it, not by its stored markup.
    if (mir::TField* f = q.FindField(QStringLiteral("opis")))
        f->OnTekstWartosci = [](const QVariant& v) {
            const QString tekst = v.toString();
            // Kind 1 is ordinary text, which is shown as it stands.
            if (RodzajFormularzaOpisu(tekst) == 1)
                return tekst;
            mir::RaportForm r;
            mir::WczytajRaportZTekstu(r, tekst);
            // The FORM_TYPE entry marks the kind of form and was not typed by the user, so it is
            // left out together with blank fields. Values "a", " " and "b" give "a; b".
            QStringList wpisane;
            for (const mir::RaportItem& p : r.Pozycje)
                if (p.Nazwa != QLatin1String("FORM_TYPE") && !p.Wartosc.trimmed().isEmpty())
                    wpisane << p.Wartosc.trimmed();
            return wpisane.join(QStringLiteral("; "));
        };
}

}  // namespace

// Compares d with a baseline, field by field, and lets PoleDoZapisu decide what is assigned. The
// baseline is the given pokazana; without one, an edited row is read for it before anything is
// assigned, as a later reading would already contain the new values. In other states the baseline
// is d itself, so old and new are equal and the decision has to come from the state of q. The
// query must already accept assignments, and posting is left to the caller.
void ZapiszWizyte(mir::TADOQuery& q, const DaneWizyty& d, int rodzaj, const DaneWizyty* pokazana)
{
    // What the window showed, in its own form: only a field the user changed from it is assigned in an edit.
    const DaneWizyty p = pokazana ? *pokazana : q.State() == mir::TDataSetState::Edit ? CzytajWizyte(q) : d;
    // Done before the first assignment, so the fields already carry their labels if a value is
    // refused later.
    OpiszPolaWizyty(q);
    // Because unchanged text is not assigned in an edit, a window opened earlier does not put its
    // old copy of that field into the row.
    const auto tekst = [&q](const char* pole, const QString& bylo, const QString& jest) {
        if (mir::PoleDoZapisu(q, bylo, jest))
            UstawTekst(q, pole, jest);
    };
    const auto liczba = [&q](const char* pole, int bylo, int jest) {
        if (mir::PoleDoZapisu(q, bylo, jest))
            UstawLiczbe(q, pole, jest);
    };
    tekst("opis", p.Opis, d.Opis);
    // For the other kinds the recommendations and private notes are left alone, even if d differs
    // from the baseline in them.
    if (rodzaj == 1) {
        tekst("zalecenia", p.Zalecenia, d.Zalecenia);
        if (mir::TField* n = q.FindField(kNotatkiPriv))
            if (mir::PoleDoZapisu(q, p.NotatkiPriv, d.NotatkiPriv))
                n->SetAsString(d.NotatkiPriv);
    }
    tekst("ZMTypZdarzenia", p.Zdarzenie.Typ, d.Zdarzenie.Typ);
    liczba("ZMPayor", p.Zdarzenie.Platnik, d.Zdarzenie.Platnik);
    tekst("ZMNFZOddzial", p.Zdarzenie.OddzialNFZ, d.Zdarzenie.OddzialNFZ);
    liczba("ZMSkierowanie", p.Zdarzenie.Skierowanie, d.Zdarzenie.Skierowanie);
    tekst("ZMSkierowanieOID", p.Zdarzenie.OID, d.Zdarzenie.OID);
    tekst("ZMSkierowanieNumer", p.Zdarzenie.Numer, d.Zdarzenie.Numer);
    tekst("rozpoznania_user", p.RozpoznaniaUser, d.RozpoznaniaUser);
    tekst("NazwaWizyty", p.Nazwa, d.Nazwa);
    tekst("JedKier", p.JedKier, d.JedKier);
    tekst("recepta", p.Recepty[0], d.Recepty[0]);
    tekst("recepta2", p.Recepty[1], d.Recepty[1]);
    tekst("recepta3", p.Recepty[2], d.Recepty[2]);
    tekst("recepta4", p.Recepty[3], d.Recepty[3]);
    liczba("KOSZT", p.Koszt, d.Koszt);
    // Date and time share one column, so they are joined first and compared as one value; a change
    // of the hour alone writes the whole moment.
    const QDateTime data = mir::DataCzasScienny(d.Data, d.Godzina);
    if (mir::PoleDoZapisu(q, mir::DataCzasScienny(p.Data, p.Godzina), data))
        q.FieldByName(QStringLiteral("datawizyty")).SetAsDateTime(data);
    // The flags are compared, not the stored numbers. A row with type 2 reads as false, so it
    // keeps its 2 in an edit until the user ticks the box, which writes 1.
    liczba("typ_wizyty", p.Zabieg ? 1 : 0, d.Zabieg ? 1 : 0);
    // An absent number becomes an empty QVariant, so a change between no number and 0 counts as a
    // change.
    const auto numerBadania = [](const DaneWizyty& w) {
        return w.NumerBadania ? QVariant(*w.NumerBadania) : QVariant();
    };
    // Removing the number has to clear the field, since any integer written instead would be read
    // back as a number.
    if (mir::PoleDoZapisu(q, numerBadania(p), numerBadania(d))) {
        mir::TField& numer = q.FieldByName(QStringLiteral("numer_badania"));
        if (d.NumerBadania)
            numer.SetAsInteger(*d.NumerBadania);
        else
            numer.Clear();
    }
    tekst("wynik_badania", p.WynikBadania, d.WynikBadania);  // "" is stored as NULL
    tekst("pole1", p.Pole1, d.Pole1);
    tekst("pole2", p.Pole2, d.Pole2);
    tekst("opispola1", p.OpisPola1, d.OpisPola1);
    tekst("opispola2", p.OpisPola2, d.OpisPola2);
    tekst("kod_procedury", p.KodProcedury, d.KodProcedury);
    if (mir::PoleDoZapisu(q, p.LiczbaPunktow, d.LiczbaPunktow))
        q.FieldByName(QStringLiteral("LiczbaPunktow")).SetAsFloat(d.LiczbaPunktow);
    tekst("stawkaVat", p.StawkaVat, d.StawkaVat);
    tekst("eWUS_status", p.EwusStatus, d.EwusStatus);
    tekst("eWUS_IDOPERACJI", p.EwusOperacja, d.EwusOperacja);
}

// Gives the marker stored under FORM_TYPE for kinds 2 to 4 and an empty string for any other.
// RodzajFormularzaOpisu uses it in the opposite direction, so the two always agree on the markers.
QString TypFormularza(int rodzaj)
{
    switch (rodzaj) {
    case 2:
        return QStringLiteral("FORM_GIN");
    case 3:
        return QStringLiteral("FORM_KOSM");
    case 4:
        return QStringLiteral("FORM_OPIS2");
    default:
        return {};
    }
}

// Parses the whole description as a form and compares its FORM_TYPE with each known marker. A new
// kind needs a case in TypFormularza and a higher limit in this loop, or its descriptions will be
// taken for plain text.
int RodzajFormularzaOpisu(const QString& opis)
{
    mir::RaportForm f;
    mir::WczytajRaportZTekstu(f, opis);
    const QString typ = mir::ZnajdzPozycjeRaportu(f, QStringLiteral("FORM_TYPE")).Wartosc;
    for (int rodzaj = 2; rodzaj <= 4; ++rodzaj)
        if (typ == TypFormularza(rodzaj))
            return rodzaj;
    // A type that matches none of the three markers means an ordinary description.
    return 1;
}

// Returns the first problem found, with the field it concerns and the message, or nothing when the
// visit may be saved. The order of the tests decides which message the user sees when several
// fields are empty.
std::optional<BladWizyty> SprawdzWizyte(const QString& nazwa, const PolaZdarzenia& z)
{
    if (nazwa.isEmpty())
        return BladWizyty{PoleWizyty::Nazwa, QStringLiteral("Wypełnij pole [Nazwa wizyty]")};
    if (z.Typ.isEmpty())
        return BladWizyty{PoleWizyty::TypZdarzenia, QStringLiteral("Typ Zdarzenia Medycznego musi być podany!")};
    // A value of 0 stands for no referral and asks for nothing more. With a higher one both the
    // OID and the number are required, and the OID is asked for first.
    if (z.Skierowanie > 0 && z.OID.isEmpty())
        return BladWizyty{PoleWizyty::SkierowanieOID,
                          QStringLiteral("Jeżeli wybrano skierowanie lub zlecenie elektroniczne/papierowe, to "
                                         "należy podać OID Usługodawcy!")};
    if (z.Skierowanie > 0 && z.Numer.isEmpty())
        return BladWizyty{PoleWizyty::SkierowanieNumer,
                          QStringLiteral("Jeżeli wybrano skierowanie lub zlecenie elektroniczne/papierowe, to "
                                         "należy podać numer skierowania/zlecenia!")};
    return std::nullopt;
}

// Returns the status the visit should have after saving, and may also correct biezace, so the
// caller has to go on with the corrected event. The flag is optional and is reset at the start, so
// an old true does not survive an early return.
int StatusZMPoZapisie(bool nowa, const QString& zmRefId, int zapisanyStatus, const PolaZdarzenia& zapisane,
                      PolaZdarzenia& biezace, bool* przywroconoTyp)
{
    if (przywroconoTyp)
        *przywroconoTyp = false;
    if (nowa)
        return 0;
    // Without a reference number the stored status is kept, even when the event was changed.
    if (zmRefId.isEmpty())
        return zapisanyStatus;
    // Once the event has a reference, its type cannot be switched to a "nie dotyczy" one: the
    // stored type is put back and the flag reports it. This comes before the comparison below, so
    // the withdrawn switch alone does not count as a change.
    if (biezace.Typ.contains(QLatin1String("nie dotyczy")) && biezace.Typ != zapisane.Typ) {
        biezace.Typ = zapisane.Typ;
        if (przywroconoTyp)
            *przywroconoTyp = true;
    }
    // A station sending the visit (20, 22) compares it once the platform has answered and marks it changed
    // itself; deleted or being withdrawn (3, 10, 23), it is not to be sent again as changed.
    const bool zachowaj = zapisanyStatus == 3 || zapisanyStatus == 10 || zapisanyStatus == 20 || zapisanyStatus == 22
                          || zapisanyStatus == 23;
    // 2 marks a changed event. With a new referral number, status 1 becomes 2, but 20 stays 20;
    // with nothing changed, 1 stays 1.
    return biezace != zapisane && !zachowaj ? 2 : zapisanyStatus;
}

// The default serves two cases: a station that is not on the list, and one whose settings have no
// ZMType entry.
QString TypZdarzeniaStanowiska(int idStanowiska)
{
    const QString domyslny = QStringLiteral("4 Porada");
    const std::optional<MirStanowisko> st = ListaStanowisk.Znajdz(idStanowiska);
    return st ? mir::WartoscUstawienia(st->ZMUstawienia, QStringLiteral("ZMType"), domyslny) : domyslny;
}

QString TytulOknaWizyty(bool tylkoDoOdczytu, int idStanowiska)
{
    if (tylkoDoOdczytu)
        return QStringLiteral("Dane wizyty [Tylko do odczytu] wizyta ze stanowiska: ")
               + ListaWszystkichStanowisk.Nazwa(idStanowiska, true);
    return QStringLiteral("Dane wizyty - stanowisko: ") + ListaWszystkichStanowisk.Nazwa(idStanowiska, false);
}

// Pairs control names with what happens to them when a visit is opened for reading only; no widget
// is touched here. Text fields become read-only, a few buttons are hidden, and the other controls
// and panels are disabled. The names have to follow the window's controls, so renaming one there
// means changing its row here. The table is static, so the returned reference stays valid after
// the call.
const std::vector<RegulaOdczytu>& RegulyTylkoDoOdczytu()
{
    using S = SkutekOdczytu;
    static const std::vector<RegulaOdczytu> reguly = {
        {"MemonotatkiPriv", S::TylkoOdczyt},      {"AdvEditKoszt", S::TylkoOdczyt},
        {"MemoOpisWizyty", S::TylkoOdczyt},       {"MemoZalecenia", S::TylkoOdczyt},
        {"MemoRecepta1", S::TylkoOdczyt},         {"MemoRecepta2", S::TylkoOdczyt},
        {"MemoRecepta3", S::TylkoOdczyt},         {"MemoRecepta4", S::TylkoOdczyt},
        {"AdvEditLiczbaPunktow", S::TylkoOdczyt}, {"AdvEditKodProcedury", S::TylkoOdczyt},
        {"AdvEditStawkaVat", S::TylkoOdczyt},     {"MemoOpisPacjenta", S::TylkoOdczyt},
        {"AdvEditKredyt", S::TylkoOdczyt},        {"AdvEditPacRozp", S::TylkoOdczyt},
        {"AdvEditPacChoroby", S::TylkoOdczyt},    {"AdvEditPacLekiUczul", S::TylkoOdczyt},
        {"MemoUwagi", S::TylkoOdczyt},            {"MemoRozpoznanieWlasne", S::TylkoOdczyt},
        {"AdvEditPle1", S::TylkoOdczyt},          {"AdvEditPle2", S::TylkoOdczyt},
        {"AdvEditOpis1", S::TylkoOdczyt},         {"AdvEditOpis2", S::TylkoOdczyt},
        {"AdvEditBadanieWynik", S::TylkoOdczyt},  {"AdvEditBadanieNumer", S::TylkoOdczyt},
        {"ZMSkierowanieOID", S::TylkoOdczyt},     {"ZMSkierowanieNumer", S::TylkoOdczyt},
        {"SpeedButton2", S::Ukryta},              {"SpeedButtonWstawSkladoweOpisu", S::Ukryta},
        {"Button2", S::Ukryta},                   {"SpeedButton4", S::Ukryta},
        {"SpeedButton14", S::Ukryta},             {"CheckBoxZabieg", S::Wylaczona},
        {"ButtonStart", S::Wylaczona},            {"ButtonPause", S::Wylaczona},
        {"ButtonStop", S::Wylaczona},             {"ButtonSkanujZdjecie", S::Wylaczona},
        {"ButtonDodajJakoLink", S::Wylaczona},    {"ButtonSkierowaniedodaj", S::Wylaczona},
        {"Panel4", S::Wylaczona},                 {"ZMTypZdarzenia", S::Wylaczona},
        {"ZMPlatnik", S::Wylaczona},              {"ZMPlatnikNFZOddzial", S::Wylaczona},
        {"ZMSkierowanie", S::Wylaczona},          {"ButtonZapisz", S::Wylaczona},
        {"AdvPanelWywiad", S::Wylaczona},         {"AdvPanelBadaniePrzedmiotowe", S::Wylaczona},
        {"AdvPanelUSG", S::Wylaczona},            {"AdvPanelZalecenia", S::Wylaczona},
        {"AdvPanel1", S::Wylaczona},              {"AdvPanel2", S::Wylaczona},
        {"AdvPanel3", S::Wylaczona},              {"AdvPanel4", S::Wylaczona},
        {"AdvPanel5", S::Wylaczona},              {"AdvPanel6", S::Wylaczona},
    };
    return reguly;
}

QStringList Platnicy() { return {QStringLiteral("-"), QStringLiteral("Pacjent"), QStringLiteral("NFZ")}; }

// "Nie" has to stay first: SprawdzWizyte takes 0 as no referral and asks for an OID and a number
// for anything above it.
QStringList RodzajeSkierowan()
{
    return {QStringLiteral("Nie"), QStringLiteral("Skierowanie elektroniczne"), QStringLiteral("Skierowanie papierowe"),
            QStringLiteral("Zlecenie elektroniczne"), QStringLiteral("Zlecenie papierowe")};
}

QString DomyslneBadanieMacicy() { return QStringLiteral("Macica prawidłowej wielkości i ruchomości."); }
