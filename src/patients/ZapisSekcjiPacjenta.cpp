/*
 * Saves a patient's note sections and credit as a three-way merge of what the window read, what it
 * showed and what the user typed, against the row as it stands now. The edit test comes first and
 * needs no database; only then is the row read again, each edited section laid over the current
 * notes, and conflicts gathered. The write happens only when that list is empty.
 */
#include "patients/ZapisSekcjiPacjenta.h"

#include "data/db/DbConnection.h"
#include "data/db/RegulaZapisu.h"
#include "data/db/TADOQuery.h"
#include "data/db/ZapisPolOkna.h"

QString EtykietaSekcji(int i)
{
    static const QString etykiety[kLiczbaSekcjiPacjenta] = {
        QStringLiteral("Opis pacjenta"), QStringLiteral("Uwagi"), QStringLiteral("Przebyte choroby"),
        QStringLiteral("Rozpoznania"), QStringLiteral("Uczulenia na leki")};
    return etykiety[i];
}

QString& Sekcja(SekcjePacjenta& s, int i)
{
    // The order must match the labels in EtykietaSekcji, since both are indexed by the same i,
    // which has to be 0 to 4. The const overload in the header also comes through here after
    // casting const away, so nothing may be modified.
    QString* sekcje[kLiczbaSekcjiPacjenta] = {&s.Opis, &s.Uwagi, &s.Choroby, &s.Rozpoznania, &s.Leki};
    return *sekcje[i];
}

NotatkiIKredyt CzytajNotatkiIKredyt(mir::DbConnection& db, int idKarty)
{
    mir::TADOQuery q(&db);
    q.SetSQL(QStringLiteral("select notatki, kredyt from kartoteka where IDKARTY = :id"));
    q.ParamByName(QStringLiteral("id")) = idKarty;
    q.Open();
    if (q.Eof())
        throw mir::WierszUsuniety();
    return {q.FieldByName(QStringLiteral("notatki")).Value(), q.FieldByName(QStringLiteral("kredyt")).Value()};
}

bool ZapiszSekcjePacjenta(mir::DbConnection& db, int idKarty, const NotatkiIKredyt& odczytane,
                          const SekcjeIKredyt& pokazane, const SekcjeIKredyt& wpisane, NotatkiIKredyt* teraz)
{
    bool edytowane[kLiczbaSekcjiPacjenta];
    bool jakakolwiekSekcja = false;
    for (int i = 0; i < kLiczbaSekcjiPacjenta; ++i) {
        edytowane[i] = mir::PoleEdytowane(Sekcja(pokazane.sekcje, i), Sekcja(wpisane.sekcje, i));
        jakakolwiekSekcja = jakakolwiekSekcja || edytowane[i];
    }
    const bool kredytEdytowany = mir::PoleEdytowane(pokazane.kredyt, wpisane.kredyt);
    // Returning before the row is read leaves `teraz` untouched, and a deleted patient goes
    // unnoticed when nothing was edited.
    if (!jakakolwiekSekcja && !kredytEdytowany)
        return false;

    const NotatkiIKredyt wiersz = CzytajNotatkiIKredyt(db, idKarty);
    if (teraz)
        *teraz = wiersz;
    // Sections are compared as both texts parse, so a form the window only shows differently is no change.
    const SekcjePacjenta przedtem = SekcjeZTekstu(odczytane.notatki.toString());
    const SekcjePacjenta obecne = SekcjeZTekstu(wiersz.notatki.toString());
    // Starting from the current notes is what keeps another station's change to a section the user
    // left alone.
    SekcjePacjenta scalone = obecne;
    QList<mir::ZmienionePole> konflikty;
    for (int i = 0; i < kLiczbaSekcjiPacjenta; ++i) {
        if (!edytowane[i])
            continue;
        const QString& wpisana = Sekcja(wpisane.sekcje, i);
        // A conflict needs both differences. With "A" read and "C" typed, a stored "B" conflicts,
        // while a stored "A" or "C" does not.
        if (mir::PoleEdytowane(Sekcja(przedtem, i), Sekcja(obecne, i))
            && mir::PoleEdytowane(Sekcja(obecne, i), wpisana))
            konflikty << mir::ZmienionePole{EtykietaSekcji(i), Sekcja(obecne, i)};
        Sekcja(scalone, i) = wpisana;
    }
    const int kredyt = wpisane.kredyt.trimmed().toInt();
    bool zapiszKredyt = kredytEdytowany;
    // With 100 read and 150 stored now, typing 150 drops the write and typing 200 is a conflict.
    if (kredytEdytowany && !mir::TaSamaWartoscZapisana(mir::TFieldType::Integer, odczytane.kredyt, wiersz.kredyt)) {
        if (mir::TaSamaWartoscZapisana(mir::TFieldType::Integer, wiersz.kredyt, kredyt))
            zapiszKredyt = false;  // the other station stored what the user typed
        else
            konflikty << mir::ZmienionePole{QStringLiteral("Kredyt"), wiersz.kredyt};
    }
    if (!konflikty.isEmpty())
        throw mir::KonfliktZapisu(konflikty);

    // The notes are paired with the row just read, because the merge already took in earlier
    // changes; the credit is paired with the value the window read.
    QList<mir::PoleOkna> pola;
    if (jakakolwiekSekcja)
        pola << mir::PoleOkna{QStringLiteral("notatki"), QStringLiteral("Dane pacjenta"), wiersz.notatki,
                              wiersz.notatki.toString(), TekstSekcji(scalone)};
    if (zapiszKredyt)
        pola << mir::PoleOkna{QStringLiteral("kredyt"), QStringLiteral("Kredyt"), odczytane.kredyt,
                              odczytane.kredyt.toInt(), kredyt};
    try {
        return mir::ZapiszPolaOkna(db, QStringLiteral("kartoteka"), QStringLiteral("IDKARTY"), idKarty, pola);
    } catch (const mir::KonfliktZapisu&) {
        // changed between the read above and the write: the next save merges it as above
        throw mir::DbError(QStringLiteral("Dane pacjenta zmieniły się na innym stanowisku w chwili zapisu; "
                                          "niczego nie zapisano, zapisz ponownie."));
    }
}
