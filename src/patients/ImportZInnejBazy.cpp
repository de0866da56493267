#include "patients/ImportZInnejBazy.h"

#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/db/TADOQuery.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>

#include <exception>

int StanowiskoImportowanejWizyty(int zrodlowe)
{
    // The order is part of the rule: a source 1 becomes 2 only after the test for 2 has passed, so it stays 2.
    static const int kZamiany[][2] = {{2, 8}, {1, 2}, {3, 11}};
    int s = zrodlowe;
    for (const auto& z : kZamiany)
        if (s == z[0])
            s = z[1];
    return s;
}

int StalyPacjentImportu(int idZrodla)
{
    static const int kStali[][2] = {{19, 1730}, {29, 2368}, {33, 532}, {34, 2371}, {36, 973}, {76, 2277}, {84, 2023}};
    for (const auto& p : kStali)
        if (p[0] == idZrodla)
            return p[1];
    return -1;
}

namespace {

/// The source row's values by lower-cased column name; empty for a closed or empty query.
QHash<QString, QVariant> WierszZrodla(mir::TADOQuery& q)
{
    QHash<QString, QVariant> w;
    if (!q.Active() || q.IsEmpty() || q.Eof())
        return w;
    for (int i = 0; i < q.FieldCount(); ++i)
        w.insert(q.Fields(i).FieldName().toLower(), q.Fields(i).Value());
    return w;
}

QString Tekst(const QHash<QString, QVariant>& w, const char* kolumna)
{
    return w.value(QString::fromLatin1(kolumna).toLower()).toString();
}

/// Stores a copy of `zrodlo` in `tabela` of the main database: every column of the local table but its
/// autoincrement key takes the source's value of the same name (when the source has one), `stale` override
/// by lower-cased name. Only the local table's own column names go into the statement; every value is
/// bound. Throws mir::DbError on failure; the new row's id.
int WstawKopie(mir::DbConnection& db, const QString& tabela, const QHash<QString, QVariant>& zrodlo,
               const QHash<QString, QVariant>& stale)
{
    mir::TADOQuery kolumny(&db);
    kolumny.SetSQL(QStringLiteral("PRAGMA table_info(%1)").arg(tabela));
    kolumny.Open();
    QStringList nazwy, znaki;
    QVariantList wartosci;
    for (; !kolumny.Eof(); kolumny.Next()) {
        const QString nazwa = kolumny.FieldByName(QStringLiteral("name")).AsString();
        if (kolumny.FieldByName(QStringLiteral("pk")).AsInteger() != 0)
            continue;  // the key: the local database numbers its own rows
        const QString klucz = nazwa.toLower();
        QVariant v;
        if (stale.contains(klucz))
            v = stale.value(klucz);
        else if (zrodlo.contains(klucz))
            v = zrodlo.value(klucz);
        else
            continue;
        nazwy << QLatin1Char('"') + nazwa + QLatin1Char('"');
        znaki << QStringLiteral("?");
        wartosci << v;
    }
    QString blad;
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(tabela, nazwy.join(QLatin1Char(',')), znaki.join(QLatin1Char(',')));
    if (!db.Exec(sql, wartosci, &blad))
        throw mir::DbError(blad);
    return int(db.LastInsertId());
}

/// The first local patient the statement finds; 0 for none. Throws mir::DbError on failure.
int Znajdz(mir::DbConnection& db, const QString& sql, const QVariantList& p)
{
    bool ok = false;
    const QVariant v = db.Scalar(sql, p, &ok);
    if (!ok)
        throw mir::DbError(db.LastError());
    return v.isNull() ? 0 : v.toInt();
}

}  // namespace

int ZnajdzLubDodajPacjentaImportu(TMirDM& dm, int idZrodla, QStringList& raport, QString* blad)
{
    mir::DbConnection& db = dm.ADOBazaMirovel;
    const QHash<QString, QVariant> zrodlo = WierszZrodla(dm.ADOQueryZB2);
    const QString pesel = Tekst(zrodlo, "pesel");
    const QString imie = Tekst(zrodlo, "imie");
    const QString nazwisko = Tekst(zrodlo, "Nazwisko");
    const QString dataUrodzenia = Tekst(zrodlo, "dataurodzenia");
    try {
        bool dopiszDoRaportu = false;
        if (!pesel.isEmpty()) {
            if (const int id = Znajdz(db, QStringLiteral("select IDKARTY from KARTOTEKA where PESEL = ? "
                                                         "order by IDKARTY limit 1"),
                                      {pesel}))
                return id;
        } else if (!dataUrodzenia.isEmpty()) {
            if (const int id = Znajdz(db, QStringLiteral("select IDKARTY from KARTOTEKA where imie = ? and "
                                                         "Nazwisko = ? and dataurodzenia = ? order by IDKARTY limit 1"),
                                      {imie, nazwisko, dataUrodzenia}))
                return id;
        } else {
            // Visits must not be stored for a patient the target does not have.
            const int staly = StalyPacjentImportu(idZrodla);
            if (staly > 0 && Znajdz(db, QStringLiteral("select IDKARTY from KARTOTEKA where IDKARTY = ?"), {staly}))
                return staly;
            dopiszDoRaportu = true;
        }
        const QString prefiks = nazwisko.left(1).toUpper();
        int id = -1;
        QString bladZapisu;
        const int numer = ZapiszZNastepnymNumeremKarty(
            dm, prefiks,
            [&](int nr) {
                const QString karta = prefiks.isEmpty() ? QString::number(nr) : prefiks + QLatin1Char('-') + QString::number(nr);
                id = WstawKopie(db, QStringLiteral("kartoteka"), zrodlo,
                                {{QStringLiteral("prefixkarty"), prefiks.isEmpty() ? QVariant() : QVariant(prefiks)},
                                 {QStringLiteral("nrkarty"), nr},
                                 {QStringLiteral("karta"), karta}});
            },
            &bladZapisu);
        if (numer < 0) {
            if (blad)
                *blad = bladZapisu;
            return -1;
        }
        if (dopiszDoRaportu)
            raport << nazwisko + QLatin1Char(' ') + imie;
        return id;
    } catch (const std::exception& e) {
        if (blad)
            *blad = QString::fromUtf8(e.what());
        return -1;
    }
}

WynikImportu ImportujZInnejBazy(TMirDM& dm, const QString& plik,
                                const std::function<int(int idZrodla, QString* blad)>& znajdzLubDodaj)
{
    WynikImportu w;
    // The program's own file is no source: its visits would be read while they are being written.
    const QString wlasny = QFileInfo(dm.ADOBazaMirovel.FileName()).canonicalFilePath();
    if (!wlasny.isEmpty() && QFileInfo(plik).canonicalFilePath() == wlasny)
        return w;
    if (!dm.WykonajSQLZdalnaBaza(QStringLiteral("select * from Wizyty order by IDWIZYTY"), plik, true))
        return w;
    w.Otwarto = true;
    mir::DbConnection& db = dm.ADOBazaMirovel;
    QHash<int, int> mapa;  // source patient -> local patient, for the whole run
    mir::TADOQuery& wizyty = dm.ADOQueryZB;
    try {
        for (; !wizyty.Eof(); wizyty.Next()) {
            const QHash<QString, QVariant> wizyta = WierszZrodla(wizyty);
            const int idPacjentaZrodla = wizyty.FieldByName(QStringLiteral("idkartywizyty")).AsInteger();
            const int idWizytyZrodla = wizyty.FieldByName(QStringLiteral("IDWIZYTY")).AsInteger();

            mir::DbTransaction t(db);
            if (!t.Started()) {
                w.Blad = db.LastError();
                return w;
            }
            int idPacjenta = mapa.value(idPacjentaZrodla, -1);
            if (idPacjenta < 0) {
                // A source visit whose patient row is missing goes on with a row of empty values.
                if (!dm.WykonajSQLZdalnaBaza2(QStringLiteral("select * from KARTOTEKA where IDKARTY = ?"), plik, true,
                                              {idPacjentaZrodla})) {
                    w.Blad = dm.ADOConnectionZdalnaBaza.LastError();
                    return w;
                }
                idPacjenta = znajdzLubDodaj(idPacjentaZrodla, &w.Blad);
                if (idPacjenta < 0)
                    return w;
            }
            QHash<QString, QVariant> stale{{QStringLiteral("idkartywizyty"), idPacjenta},
                                           {QStringLiteral("idrejestracji"), -1}};
            if (wizyta.contains(QStringLiteral("idstanowisko")) && !wizyta.value(QStringLiteral("idstanowisko")).isNull())
                stale.insert(QStringLiteral("idstanowisko"),
                             StanowiskoImportowanejWizyty(wizyta.value(QStringLiteral("idstanowisko")).toInt()));
            const int idWizyty = WstawKopie(db, QStringLiteral("wizyty"), wizyta, stale);

            if (!dm.WykonajSQLZdalnaBaza2(QStringLiteral("select * from procedury where IDPAC_PROC = ? and "
                                                         "ID_PROC_WIZYTA = ? order by id_procedury"),
                                          plik, true, {idPacjentaZrodla, idWizytyZrodla})) {
                w.Blad = dm.ADOConnectionZdalnaBaza.LastError();
                return w;
            }
            for (mir::TADOQuery& p = dm.ADOQueryZB2; !p.Eof(); p.Next())
                WstawKopie(db, QStringLiteral("procedury"), WierszZrodla(p),
                           {{QStringLiteral("idpac_proc"), idPacjenta}, {QStringLiteral("id_proc_wizyta"), idWizyty}});
            if (!t.Commit(&w.Blad))
                return w;
            // Only a committed patient may serve the source's further visits.
            mapa.insert(idPacjentaZrodla, idPacjenta);
            ++w.Wizyt;
        }
        w.Zakonczono = true;
    } catch (const std::exception& e) {
        w.Blad = QString::fromUtf8(e.what());
    }
    return w;
}
