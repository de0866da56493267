/*
 * Runs a query and turns its rows into CSV text, which the second function encodes and writes to
 * disk. Each row's notes are loaded into one form object shared by the whole loop, and the
 * diagnoses and description are read back from that form. Failures come back as false with a text
 * in `blad`; exceptions derived from std::exception stop at the text builder.
 */
#include "patients/EksportListyPacjentow.h"

#include "data/db/DbConnection.h"
#include "data/raport/OpisyPol.h"
#include "data/raport/RaportForm.h"
#include "data/db/TADOQuery.h"
#include "data/util/ZapisPliku.h"
#include "data/util/Teksty.h"

namespace mir::eksport {

QString PoleCSV(const QString& wartosc)
{
    const QString pole = KomorkaCSV(wartosc);
    // A changed length means KomorkaCSV added its apostrophe, and that alone forces the quotes.
    bool cytat = pole.size() != wartosc.size();
    for (QChar c : pole) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char(',') || c.category() == QChar::Other_Control) {
            cytat = true;
            break;
        }
    }
    if (!cytat)
        return pole;
    QString w = pole;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too: a "b" becomes "a ""b""".
    w.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + w + QLatin1Char('"');
}

bool TekstListyPacjentowCSV(DbConnection& db, const QString& sql, const QVariantList& parametry, QString& tekst,
                            QString* blad)
{
    const QString koniec = QStringLiteral("\r\n");
    const QString myslnik = QStringLiteral("-");
    QString t = QStringLiteral("LP,Imie,Nazwisko,Rozpoznania,Opis") + koniec;
    try {
        TADOQuery q(&db);
        q.SetSQL(sql);
        q.SetParams(parametry);
        q.Open();
        TField& imie = q.FieldByName(QStringLiteral("imie"));
        TField& nazwisko = q.FieldByName(QStringLiteral("Nazwisko"));
        TField& notatki = q.FieldByName(QStringLiteral("notatki"));
        RaportForm form;
        int lp = 1;
        for (q.First(); !q.Eof(); q.Next(), ++lp) {
            WczytajRaportZTekstu(form, notatki.AsString());
            // The dash for a patient without the description form is ours, not a stored text.
            QString roz = myslnik, opis = myslnik;
            // Only stored texts go through PoleCSV; the dash is appended as it stands.
            if (OpisWartosciPola(form, QStringLiteral("FORM_TYPE")) == QLatin1String("FORM_OPIS")) {
                roz = PoleCSV(OpisWartosciPola(form, QStringLiteral("ROZ")));
                opis = PoleCSV(OpisWartosciPola(form, QStringLiteral("OPIS")));
            }
            t += QString::number(lp) + QLatin1Char(',') + PoleCSV(imie.AsString()) + QLatin1Char(',') +
                 PoleCSV(nazwisko.AsString()) + QLatin1Char(',') + roz + QLatin1Char(',') + opis +
                 koniec;
        }
    } catch (const std::exception& e) {
        if (blad)
            *blad = QString::fromUtf8(e.what());
        return false;
    }
    // Assigned only after the last row, so a failure midway leaves the caller's text untouched.
    tekst = t;
    return true;
}

bool EksportujListePacjentowCSV(DbConnection& db, const QString& sql, const QVariantList& parametry,
                                const QString& plik, QString* blad)
{
    QString tekst;
    if (!TekstListyPacjentowCSV(db, sql, parametry, tekst, blad))
        return false;
    return ZapiszPlikCaly(plik, QByteArrayLiteral("\xEF\xBB\xBF") + tekst.toUtf8(), blad);
}

}  // namespace mir::eksport
