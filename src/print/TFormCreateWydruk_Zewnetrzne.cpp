// The builders other subsystems host on the document form, forwarded to their registrations.
#include "print/BudowniczowieZewnetrzni.h"
#include "print/MalowanieStron.h"
#include "print/TFormCreateWydruk.h"

#include <QtCore/QStringList>

namespace mir::druk {

// Hands out the one table of builders that the form's methods below call and that
// BrakujacyBudowniczowie checks. The reference is not const, so registering a builder means
// assigning to its member here. The lookup is repeated on each call, so a builder registered or
// replaced later is used from the next document on.
BudowniczowieZewnetrzni& Budowniczowie()
{
    // Built on the first call rather than at program start, so code that registers from a static
    // initializer in another source file finds a constructed table whatever the initialization
    // order. The language guards this construction against concurrent first calls, but not later
    // writes to the members.
    static BudowniczowieZewnetrzni b;
    return b;
}

// Reports which builders have no registration by testing each member as a bool; none of them is
// run. The names come back in the order of the checks below, and an empty list means that each
// checked member is set. With only PrzygotujWynikEcho unset, the result is the single entry
// "TFormCreateWydruk::PrzygotujWynikEcho".
QStringList BrakujacyBudowniczowie()
{
    const BudowniczowieZewnetrzni& b = Budowniczowie();
    QStringList brak;
    // Captures the list by reference, so the calls below fill the very list that is returned.
    const auto sprawdz = [&brak](const char* nazwa, bool jest) {
        if (!jest)
            brak.append(QStringLiteral("TFormCreateWydruk::") + QString::fromLatin1(nazwa));
    };
    // The table cannot be enumerated, so this list is kept by hand: a builder added to it needs a
    // line here too, or its absence goes unreported. Each line names the member twice, as text and
    // as code, and the compiler does not check that the two agree.
    sprawdz("PrzygotujZaswiadczenieOL9N14", bool(b.PrzygotujZaswiadczenieOL9N14));
    sprawdz("PrzygotujZlecenieWyrobyMedyczne", bool(b.PrzygotujZlecenieWyrobyMedyczne));
    sprawdz("PrzygotujZaswiadczenieNiepelnosprawnosc", bool(b.PrzygotujZaswiadczenieNiepelnosprawnosc));
    sprawdz("PrzygotujBadaniePsychiatryczne", bool(b.PrzygotujBadaniePsychiatryczne));
    sprawdz("PrzygotujBadaniePsychiatryczneKolejne", bool(b.PrzygotujBadaniePsychiatryczneKolejne));
    sprawdz("PrzygotujBadaniePsychologiczne", bool(b.PrzygotujBadaniePsychologiczne));
    sprawdz("PrzygotujOrzeczenieEpidemiologiczne", bool(b.PrzygotujOrzeczenieEpidemiologiczne));
    sprawdz("PrzygotujOrzeczenieKierowcy", bool(b.PrzygotujOrzeczenieKierowcy));
    sprawdz("PrzygotujOrzeczenieNegatywne", bool(b.PrzygotujOrzeczenieNegatywne));
    sprawdz("PrzygotujOrzeczenieOkresowe", bool(b.PrzygotujOrzeczenieOkresowe));
    sprawdz("PrzygotujSkierowanieFizjoterapia", bool(b.PrzygotujSkierowanieFizjoterapia));
    sprawdz("PrzygotujSkierowanieNaBadania", bool(b.PrzygotujSkierowanieNaBadania));
    sprawdz("PrzygotujSkierowanieSzpitalPsychiatryczny", bool(b.PrzygotujSkierowanieSzpitalPsychiatryczny));
    sprawdz("PrzygotujZaswiadczenieSanitarne", bool(b.PrzygotujZaswiadczenieSanitarne));
    sprawdz("PrzygotujWynikiLaboratoryjne", bool(b.PrzygotujWynikiLaboratoryjne));
    sprawdz("PrzygotujZestawienieBadanLab", bool(b.PrzygotujZestawienieBadanLab));
    sprawdz("PrzygotujRaportKartyKlienta", bool(b.PrzygotujRaportKartyKlienta));
    sprawdz("PrzygotujZestawieniePoradZaRok", bool(b.PrzygotujZestawieniePoradZaRok));
    sprawdz("PrzygotujPacjentowBezWizyt", bool(b.PrzygotujPacjentowBezWizyt));
    sprawdz("PrzygotujWynikEcho", bool(b.PrzygotujWynikEcho));
    sprawdz("PrzygotujWynikUSGTetnicDoglowowych", bool(b.PrzygotujWynikUSGTetnicDoglowowych));
    sprawdz("PrzygotujWynikUSGTetnicKonczynDolnych", bool(b.PrzygotujWynikUSGTetnicKonczynDolnych));
    sprawdz("PrzygotujWynikUSGZylKonczynDolnych", bool(b.PrzygotujWynikUSGZylKonczynDolnych));
    sprawdz("PrzygotujWynikUSGTetnicNerkowych", bool(b.PrzygotujWynikUSGTetnicNerkowych));
    sprawdz("PrzygotujWynikEchoObciazeniowe", bool(b.PrzygotujWynikEchoObciazeniowe));
    sprawdz("PrzygotujWynikTestuPionizacyjnego", bool(b.PrzygotujWynikTestuPionizacyjnego));
    sprawdz("PrzygotujWynikEchoTEE", bool(b.PrzygotujWynikEchoTEE));
    sprawdz("PrzygotujBadaniePodmiotowe", bool(b.PrzygotujBadaniePodmiotowe));
    sprawdz("PrzygotujBadaniePrzedmiotowe", bool(b.PrzygotujBadaniePrzedmiotowe));
    return brak;
}

}  // namespace mir::druk

namespace {

// Runs one registered builder on the form, which always goes first, followed by the method's own
// arguments. The form methods below that build a document all go through here, so they share the
// same handling of failure.
template <typename F, typename... A>
void Przekaz(TFormCreateWydruk& forma, const F& budowniczy, A&&... argumenty)
{
    // A builder that fails half-way leaves no document behind, neither its own half nor the one before.
    try {
        // Forwarding keeps each argument's value category: a QStringList& stays a reference to the
        // caller's own list, so what the builder adds to it reaches the caller without a copy.
        budowniczy(forma, std::forward<A>(argumenty)...);
    } catch (...) {
        // Only the form is reset. Entries a builder had already put into an output list such as
        // wyniki stay there after a failure.
        forma.BezDokumentu();
        // Rethrows the same exception with its type intact, so the caller of the form's method
        // still has to handle it.
        throw;
    }
}

}  // namespace

// The builder receives nothing but the form, so choices such as WzorN9 have to be set through
// UstawTrybOL9N14 before this call.
void TFormCreateWydruk::PrzygotujZaswiadczenieOL9N14()
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujZaswiadczenieOL9N14);
}

void TFormCreateWydruk::PrzygotujZlecenieWyrobyMedyczne()
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujZlecenieWyrobyMedyczne);
}

void TFormCreateWydruk::PrzygotujZaswiadczenieNiepelnosprawnosc()
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujZaswiadczenieNiepelnosprawnosc);
}

void TFormCreateWydruk::UstawTrybZleceniaWyrobow(bool wlacz)
{
    TrybZleceniaWyrobow = wlacz;
    // Removal happens only on switching off, and even if the mode was already off. A caller that
    // still needs the form's pages for preview or printing must switch the mode off afterwards,
    // not before.
    if (!wlacz)
        mir::druk::UsunStronyFormularza(QStringLiteral("zlecenie"), 5);
}

void TFormCreateWydruk::UstawTrybNiepelnosprawnosci(bool wlacz)
{
    TrybZaswiadczeniaNiepelnosprawnosc = wlacz;
    if (!wlacz)
        mir::druk::UsunStronyFormularza(QStringLiteral("zl"), 2);
}

// ol9 is stored even when the mode is being switched off: a call with (false, false) also leaves
// WzorN9 false.
void TFormCreateWydruk::UstawTrybOL9N14(bool wlacz, bool ol9)
{
    TrybZaswiadczeniaN9N14 = wlacz;
    WzorN9 = ol9;
    // Both sets of pages are removed whatever ol9 says, because the flag passed now need not match
    // the variant that was prepared earlier.
    if (!wlacz) {
        mir::druk::UsunStronyFormularza(QStringLiteral("n9"), 2);
        mir::druk::UsunStronyFormularza(QStringLiteral("n14"), 2);
    }
}

void TFormCreateWydruk::PrzygotujOrzeczenieEpidemiologiczne()
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujOrzeczenieEpidemiologiczne);
}

void TFormCreateWydruk::PrzygotujOrzeczenieKierowcy()
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujOrzeczenieKierowcy);
}

void TFormCreateWydruk::PrzygotujOrzeczenieNegatywne()
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujOrzeczenieNegatywne);
}

void TFormCreateWydruk::PrzygotujOrzeczenieOkresowe()
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujOrzeczenieOkresowe);
}

void TFormCreateWydruk::PrzygotujSkierowanieFizjoterapia()
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujSkierowanieFizjoterapia);
}

void TFormCreateWydruk::PrzygotujSkierowanieNaBadania()
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujSkierowanieNaBadania);
}

void TFormCreateWydruk::PrzygotujSkierowanieSzpitalPsychiatryczny()
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujSkierowanieSzpitalPsychiatryczny);
}

void TFormCreateWydruk::PrzygotujZaswiadczenieSanitarne()
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujZaswiadczenieSanitarne);
}

// wyniki is an output parameter: the builder works on the caller's list directly. Nothing is
// cleared here before the call, so entries already in the list are still there when the builder
// starts.
void TFormCreateWydruk::PrzygotujBadaniePsychiatryczne(const uslugi::MigawkaFormularza& wywiad, const QString& pacjent,
    const QString& dataUrodzenia, const QString& dataWizyty, QStringList& wyniki)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujBadaniePsychiatryczne, wywiad, pacjent, dataUrodzenia, dataWizyty, wyniki);
}

// Takes the same arguments as PrzygotujBadaniePsychiatryczne but has its own registration; setting
// one does not provide the other.
void TFormCreateWydruk::PrzygotujBadaniePsychiatryczneKolejne(const uslugi::MigawkaFormularza& wywiad, const QString& pacjent,
    const QString& dataUrodzenia, const QString& dataWizyty, QStringList& wyniki)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujBadaniePsychiatryczneKolejne, wywiad, pacjent, dataUrodzenia, dataWizyty, wyniki);
}

void TFormCreateWydruk::PrzygotujBadaniePsychologiczne(const uslugi::MigawkaFormularza& wywiad, const QString& pacjent,
    const QString& dataUrodzenia, const QString& dataWizyty, QStringList& wyniki)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujBadaniePsychologiczne, wywiad, pacjent, dataUrodzenia, dataWizyty, wyniki);
}

void TFormCreateWydruk::PrzygotujWynikiLaboratoryjne(const QString& pacjent, const QString& dataUrodzenia, const QString& tekst)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujWynikiLaboratoryjne, pacjent, dataUrodzenia, tekst);
}

void TFormCreateWydruk::PrzygotujZestawienieBadanLab(const QString& pacjent, const QString& pesel, const QString& adres,
                                                     const QList<uslugi::GrupaBadanWydruku>& grupy)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujZestawienieBadanLab, pacjent, pesel, adres, grupy);
}

// The dates arrive as text and are passed on without parsing or checking. This method and the
// other examination results below take three strings in the same order, patient, date of birth,
// date of visit, and swapping two of them still compiles.
void TFormCreateWydruk::PrzygotujWynikEcho(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujWynikEcho, pacjent, dataUrodzenia, dataWizyty);
}

void TFormCreateWydruk::PrzygotujWynikUSGTetnicDoglowowych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujWynikUSGTetnicDoglowowych, pacjent, dataUrodzenia, dataWizyty);
}

void TFormCreateWydruk::PrzygotujWynikUSGTetnicKonczynDolnych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujWynikUSGTetnicKonczynDolnych, pacjent, dataUrodzenia, dataWizyty);
}

void TFormCreateWydruk::PrzygotujWynikUSGZylKonczynDolnych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujWynikUSGZylKonczynDolnych, pacjent, dataUrodzenia, dataWizyty);
}

void TFormCreateWydruk::PrzygotujWynikUSGTetnicNerkowych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujWynikUSGTetnicNerkowych, pacjent, dataUrodzenia, dataWizyty);
}

void TFormCreateWydruk::PrzygotujWynikEchoObciazeniowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujWynikEchoObciazeniowe, pacjent, dataUrodzenia, dataWizyty);
}

void TFormCreateWydruk::PrzygotujWynikTestuPionizacyjnego(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujWynikTestuPionizacyjnego, pacjent, dataUrodzenia, dataWizyty);
}

void TFormCreateWydruk::PrzygotujWynikEchoTEE(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujWynikEchoTEE, pacjent, dataUrodzenia, dataWizyty);
}

void TFormCreateWydruk::PrzygotujBadaniePodmiotowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujBadaniePodmiotowe, pacjent, dataUrodzenia, dataWizyty);
}

void TFormCreateWydruk::PrzygotujBadaniePrzedmiotowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujBadaniePrzedmiotowe, pacjent, dataUrodzenia, dataWizyty);
}

// The three switches are matched by position alone, here and in the builder: address, contact
// details, transactions. (tytul, true, false, true) asks for addresses and transactions without
// contact details.
void TFormCreateWydruk::PrzygotujRaportKartyKlienta(const QString& tytul, bool adres, bool daneKontaktowe,
                                                    bool transakcje)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujRaportKartyKlienta, tytul, adres, daneKontaktowe, transakcje);
}

// The year comes before the title here, while PrzygotujPacjentowBezWizyt starts with the title.
// Neither method checks the range of its numbers.
void TFormCreateWydruk::PrzygotujZestawieniePoradZaRok(int rok, const QString& tytul, int idStanowiska)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujZestawieniePoradZaRok, rok, tytul, idStanowiska);
}

// Two integers stand side by side: (tytul, 3, 5) means idStanowiska 3 and lata 5, and the compiler
// accepts them reversed.
void TFormCreateWydruk::PrzygotujPacjentowBezWizyt(const QString& tytul, int idStanowiska, int lata)
{
    Przekaz(*this, mir::druk::Budowniczowie().PrzygotujPacjentowBezWizyt, tytul, idStanowiska, lata);
}

