/*
 * Gives a new medical event its starting values and guards access to its rows. The constructors
 * fill the patient with placeholders and set dates to today, to the present moment or to the zero
 * day; other members keep the defaults of their declarations. Every row getter goes through one
 * checked helper, so an index is tested before the list is touched.
 */
#include "ehealth/ZMEncounter.h"

#include "data/util/DataCzas.h"

#include <QtCore/QRandomGenerator>

#include <stdexcept>

namespace mir {

namespace {

// A made-up name: a capital and lower-case letters, so that no real person is ever named by the placeholder.
QString LosoweLitery(int n)
{
    QString wynik;
    QRandomGenerator* los = QRandomGenerator::global();
    for (int i = 0; i < n; ++i) {
        // bounded(26) yields 0 to 25, so the sum stays within 'a' to 'z': 0 gives 'a', 25 gives
        // 'z'.
        const char16_t litera = char16_t(u'a' + los->bounded(26));
        wynik += i == 0 ? QChar(litera).toUpper() : QChar(litera);
    }
    return wynik;
}

QDateTime Dzis()
{
    return DataCzasScienny(QDate::currentDate());
}

QDateTime Zero()
{
    return DzienNaDataCzas(0);
}

// The size stays a qsizetype, so a long list is not cut to int before the comparison. An empty
// list rejects index 0 too.
void SprawdzIndeks(qsizetype rozmiar, int i)
{
    if (i < 0 || i >= rozmiar)
        throw std::out_of_range("medical event row index");
}

template <typename T>
const T& Element(const QList<T>& lista, int i)
{
    SprawdzIndeks(lista.size(), i);
    return lista.at(i);
}

// The non-const operator[] detaches a list shared with a copied event, so a change made through
// the reference stays in this event.
template <typename T>
T& Element(QList<T>& lista, int i)
{
    SprawdzIndeks(lista.size(), i);
    return lista[i];
}

}  // namespace

ZMPacjent::ZMPacjent()
    : Nazwisko(LosoweLitery(9)),
      Imiona(LosoweLitery(6)),
      TypIdentyfikatora(1),
      Identyfikator(QStringLiteral("ABRdsgdgdgd3")),
      KrajDokumentu(QStringLiteral("191")),
      Plec(QStringLiteral("M")),
      DataUrodzenia(QStringLiteral("1923-04-12")),
      Telefon(QStringLiteral("500100200"))
{
}

ZMPracownikMedyczny::ZMPracownikMedyczny() : Data(Zero()) {}

ZMObservation::ZMObservation() : DataPorodu(Zero()) {}

ZMCondition::ZMCondition() : Data(Dzis()) {}

ZMProcedure::ZMProcedure() : Data(Dzis()) {}

ZMEncounter::ZMEncounter()
    : DataWizyty(DataCzasScienny(QDate::currentDate(), QTime::currentTime()))
{
}

// Appending may move the rows in memory, so a reference taken earlier from Obserwacja(),
// Rozpoznanie() or Procedura() must not be used after the matching add.
void ZMEncounter::DodajObserwacje(const ZMObservation& o) { Obserwacje.append(o); }
void ZMEncounter::DodajRozpoznanie(const ZMCondition& c) { Rozpoznania.append(c); }
void ZMEncounter::DodajProcedure(const ZMProcedure& p) { Procedury.append(p); }

int ZMEncounter::LiczbaObserwacji() const { return int(Obserwacje.size()); }
int ZMEncounter::LiczbaRozpoznan() const { return int(Rozpoznania.size()); }
int ZMEncounter::LiczbaProcedur() const { return int(Procedury.size()); }

const ZMObservation& ZMEncounter::Obserwacja(int i) const { return Element(Obserwacje, i); }
ZMObservation& ZMEncounter::Obserwacja(int i) { return Element(Obserwacje, i); }
const ZMCondition& ZMEncounter::Rozpoznanie(int i) const { return Element(Rozpoznania, i); }
ZMCondition& ZMEncounter::Rozpoznanie(int i) { return Element(Rozpoznania, i); }
const ZMProcedure& ZMEncounter::Procedura(int i) const { return Element(Procedury, i); }
ZMProcedure& ZMEncounter::Procedura(int i) { return Element(Procedury, i); }

}  // namespace mir
