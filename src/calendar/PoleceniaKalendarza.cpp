#include "calendar/PoleceniaKalendarza.h"

#include "data/util/Daty.h"

#include <cmath>

#include "calendar/UkladKalendarza.h"
#include "data/util/DataCzas.h"
#include "data/db/DbConnection.h"

namespace mir {

int MinutyRezerwacji(const QDateTime& od, const QDateTime& doCzasu)
{
    if (!od.isValid() || !doCzasu.isValid())
        return 0;
    return int(std::lround(double(od.msecsTo(doCzasu)) / 60000.0));
}

QString TytulBezOsoby(const QStringList& tekst)
{
    QString t;
    for (const QString& linia : tekst)
        t += linia + QStringLiteral("\r\n");
    return t.left(DlugoscTematu);
}

QString TytulNowejGrupowej(int miejsca)
{
    return QStringLiteral("Max - ") + QString::number(miejsca);
}

bool UsunPustaGrupowa(DbConnection& db, int idRez)
{
    // One statement: a participant added by another station in between keeps the reservation.
    if (!db.Exec(QStringLiteral("delete from Schedules where IDREZ = ? and not exists "
                                "(select 1 from rez_grupa where IDREZ_S = ?)"),
                 {idRez, idRez}))
        return false;
    return db.Changes() > 0;
}

WynikPrzeniesienia PrzeniesRezerwacje(DbConnection& db, int idRez, int idStanowiska, const QDateTime& poczatek,
                                      QString* blad)
{
    DbTransaction t(db);
    if (!t.Started()) {
        if (blad)
            *blad = db.LastError();
        return WynikPrzeniesienia::Blad;
    }
    bool ok = true;
    const QVariant zewnetrzna =
        db.Scalar(QStringLiteral("select coalesce(REZ_I, 0) from Schedules where IDREZ = ?"), {idRez}, &ok);
    if (!ok) {
        if (blad)
            *blad = db.LastError();
        return WynikPrzeniesienia::Blad;
    }
    if (zewnetrzna.isNull())
        return WynikPrzeniesienia::Brak;
    if (zewnetrzna.toInt() == 1)
        return WynikPrzeniesienia::Internetowa;
    // The length is the row's own as it is now: one changed on another station since the reservation was
    // remembered moves with it. A row whose times cannot be read has no length to keep and is left as it is.
    const QString start = DataCzasNaIso(poczatek);
    const QString koniec = QStringLiteral("koniec_mir(?, dlugosc_mir(STARTTIME, ENDTIME))");
    if (!db.Exec(QStringLiteral("update Schedules set ID_STANOWISKA = ?, STARTTIME = ?, ENDTIME = %1 "
                                "where IDREZ = ? and %1 is not null").arg(koniec),
                 {idStanowiska, start, start, idRez, start}, blad))
        return WynikPrzeniesienia::Blad;
    if (db.Changes() != 1)
        return WynikPrzeniesienia::NieczytelnyCzas;
    return t.Commit(blad) ? WynikPrzeniesienia::Przeniesiona : WynikPrzeniesienia::Blad;
}

QStringList DniWydruku(const QDate& pierwszy, int liczba)
{
    QStringList w;
    for (int i = 0; i < liczba; ++i)
        w << FormatDaty(DataCzasScienny(pierwszy.addDays(i)), QStringLiteral("MMM dd (ddd), yyyy"));
    return w;
}

}  // namespace mir
