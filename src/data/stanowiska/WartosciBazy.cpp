/*
 * Reads and writes single values in GRUPY rows addressed by KOD, and makes and checks the stored
 * text of passwords. Where a KOD has several rows, the one with the lowest IDUSER counts for
 * reading and writing alike, so a value written is the value read back. The configuration password
 * goes through the same table: its PASS text is read, judged by PorownajHaslo, and replaced by a
 * text from ZapisHasla. Failures are reported through the return value as a default, false, an
 * empty result or Blad.
 */
#include "data/stanowiska/WartosciBazy.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "data/db/DbConnection.h"
#include "data/db/TADOQuery.h"
#include "data/util/Tmd5.h"
#include "data/db/MirovelBazaModule.h"

namespace {

const QLatin1String kZnacznikPbkdf2("pbkdf2-sha256");
// With the default six-digit iteration count the stored text is 13 + 1 + 6 + 1 + 12 + 1 + 16 = 50
// characters, which fills the PASS column. A larger salt or key, or a seven-digit count, no longer
// fits. Both sizes are multiples of 3, so their base64 needs no padding.
constexpr int kBajtySoli = 9;      // 12 base64 characters
constexpr int kBajtyKlucza = 12;   // 16 base64 characters
// Bounds for values read back from the database, so that a damaged or planted row cannot make a check
// run for minutes or allocate without limit.
constexpr int kMaksIteracji = 10000000;
constexpr int kMaksBajtowKlucza = 64;

QString Md5Hex(const QString& tekst)
{
    TMD5 md5;
    md5.SetInputString(tekst);
    md5.HashString();
    return md5.HashValue;
}

QByteArray Base64(const QByteArray& b)
{
    return b.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals);
}

// wynik is resized before the derivation, so it has the full length even after a failure; its
// bytes count only when true is returned.
bool Pbkdf2(const QByteArray& haslo, const QByteArray& sol, int iteracje, int dlugosc, QByteArray& wynik)
{
    wynik.resize(dlugosc);
    return PKCS5_PBKDF2_HMAC(haslo.constData(), static_cast<int>(haslo.size()),
                             reinterpret_cast<const unsigned char*>(sol.constData()), static_cast<int>(sol.size()),
                             iteracje, EVP_sha256(), dlugosc, reinterpret_cast<unsigned char*>(wynik.data())) == 1;
}

// The sizes are compared first because the memory comparison reads a.size() bytes from both
// arrays.
bool StalyCzasRowne(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

// OPENSSL_cleanse is not optimised away as a plain memset before destruction may be. data()
// detaches a shared array, so pass one that has no other copies; otherwise only a fresh copy is
// wiped.
void Wyczysc(QByteArray& b)
{
    if (!b.isEmpty())
        OPENSSL_cleanse(b.data(), static_cast<size_t>(b.size()));
}

// Lower-case hex digits are refused, so a 32-character text containing "a" to "f" is no known form
// and matches no password.
bool JestStarymSkrotem(const QString& zapis)
{
    if (zapis.size() != 32)
        return false;
    for (QChar c : zapis)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

// Storing an empty text thus clears the columns to NULL, and the next CzytajWartosc returns its
// default.
QVariant TekstLubNull(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

QString CzytajWartosc(mir::DbConnection& db, int kod, const QString& domyslna)
{
    if (!db.Connected())
        return domyslna;
    bool ok = false;
    const QVariant v = db.Scalar(QStringLiteral("select case when WARTOSC is null or WARTOSC='' then LOGIN "
                                                "else WARTOSC end from GRUPY where KOD=? order by IDUSER limit 1"),
                                 {kod}, &ok);
    if (!ok)
        return domyslna;
    const QString wartosc = v.toString();
    // An empty stored value cannot be told apart from a missing row: both give domyslna.
    return wartosc.isEmpty() ? domyslna : wartosc;
}

bool ZapiszWartosc(mir::DbConnection& db, int kod, const QString& wartosc)
{
    if (!db.Connected() || wartosc.size() > MaksDlugoscWartosci)
        return false;
    // The write lock is taken before the look-up, so two stations writing a new KOD at once add one row.
    mir::DbTransaction tr(db);
    if (!tr.Started())
        return false;
    bool ok = false;
    const QVariant id = db.Scalar(QStringLiteral("select IDUSER from GRUPY where KOD=? order by IDUSER limit 1"),
                                  {kod}, &ok);
    if (!ok)
        return false;
    // A value of 48 characters goes into both columns. One of 49 goes into WARTOSC only: a new row
    // gets a NULL LOGIN, an existing row keeps its old one. That old text does no harm, since
    // readers turn to LOGIN only when WARTOSC is empty.
    const bool login = wartosc.size() <= MaksDlugoscLoginu;
    bool zapisane;
    if (id.isNull()) {
        zapisane = db.Exec(QStringLiteral("insert into GRUPY (KOD, LOGIN, WARTOSC) values (?, ?, ?)"),
                           {kod, login ? TekstLubNull(wartosc) : QVariant(), TekstLubNull(wartosc)});
    } else if (login) {
        zapisane = db.Exec(QStringLiteral("update GRUPY set LOGIN=?, WARTOSC=? where IDUSER=?"),
                           {TekstLubNull(wartosc), TekstLubNull(wartosc), id});
    } else {
        zapisane = db.Exec(QStringLiteral("update GRUPY set WARTOSC=? where IDUSER=?"), {TekstLubNull(wartosc), id});
    }
    return zapisane && tr.Commit();
}

QString SkrotHasla(const QString& tekst)
{
    // mid counts from 0, so indexes 3 to 22 are taken. Existing hashes can be matched only while
    // both MD5 steps and this cut stay exactly as they are.
    return Md5Hex(Md5Hex(tekst).mid(3, 20));
}

WynikHasla SprawdzHasloKonfiguracji(mir::DbConnection& db, const QString& haslo, const QString& noweHaslo,
                                    bool tylkoSprawdz)
{
    if (!db.Connected())
        return WynikHasla::Blad;
    QVariant id;
    QString zapis;
    try {
        mir::TADOQuery q(&db);
        q.SetSQL(QStringLiteral("select IDUSER, PASS from GRUPY where KOD=? order by IDUSER limit 1"));
        q.SetParams({KodHaslaKonfiguracji});
        q.Open();
        if (q.Eof())
            return WynikHasla::Blad;
        id = q.FieldByName(QStringLiteral("IDUSER")).Value();
        zapis = q.FieldByName(QStringLiteral("PASS")).AsString();
    } catch (const mir::DbError&) {
        return WynikHasla::Blad;
    }

    // Gives true only when exactly one row took the new text. An empty noweZapis means that
    // ZapisHasla failed; writing it would turn the row into one with no password set. The coalesce
    // on both sides makes NULL and '' equal, so a first password can replace either.
    auto zapiszHaslo = [&](const QString& noweZapis, const QString& poprzedni) {
        if (noweZapis.isEmpty())
            return false;
        // Only the value that was checked is replaced, so a change made meanwhile elsewhere is not overwritten.
        if (!db.Exec(QStringLiteral("update GRUPY set PASS=? where IDUSER=? and coalesce(PASS,'')=coalesce(?,'')"),
                     {noweZapis, id, poprzedni}))
            return false;
        // When PASS has changed since it was read, the update succeeds but touches no row, and
        // this count is what reveals it.
        return db.Changes() == 1;
    };

    if (zapis.isEmpty()) {
        if (tylkoSprawdz)
            return WynikHasla::BrakHasla;
        // The typed text has to be tested here, because ZapisHasla turns even an empty password
        // into a non-empty stored text.
        if (noweHaslo.isEmpty())
            return WynikHasla::Blad;
        return zapiszHaslo(mir::ZapisHasla(noweHaslo), zapis) ? WynikHasla::Poprawne : WynikHasla::Blad;
    }

    // Compared before the two modes part, so changing an existing password also requires the
    // current one.
    const mir::ZgodnoscHasla zgodnosc = mir::PorownajHaslo(haslo, zapis);
    if (zgodnosc == mir::ZgodnoscHasla::Niezgodne)
        return WynikHasla::Bledne;
    if (tylkoSprawdz) {
        // A hash of the old form is replaced on the first entry; should that fail the entry still counts.
        if (zgodnosc == mir::ZgodnoscHasla::ZgodneDoOdnowienia)
            zapiszHaslo(mir::ZapisHasla(haslo), zapis);
        return WynikHasla::Poprawne;
    }
    if (noweHaslo.isEmpty())
        return WynikHasla::Blad;
    return zapiszHaslo(mir::ZapisHasla(noweHaslo), zapis) ? WynikHasla::Poprawne : WynikHasla::Blad;
}

QString CzytajWartosc(TMirDM& dm, int kod, const QString& domyslna)
{
    return CzytajWartosc(dm.ADOBazaMirovel, kod, domyslna);
}

bool ZapiszWartosc(TMirDM& dm, int kod, const QString& wartosc)
{
    return ZapiszWartosc(dm.ADOBazaMirovel, kod, wartosc);
}

WynikHasla SprawdzHasloKonfiguracji(TMirDM& dm, const QString& haslo, const QString& noweHaslo, bool tylkoSprawdz)
{
    return SprawdzHasloKonfiguracji(dm.ADOBazaMirovel, haslo, noweHaslo, tylkoSprawdz);
}

namespace mir {

QHash<int, QString> CzytajWartosci(DbConnection& db, const QList<int>& kody)
{
    QHash<int, QString> wynik;
    if (!db.Connected() || kody.isEmpty())
        return wynik;
    QString znaki;
    QVariantList parametry;
    for (int kod : kody) {
        // One placeholder per requested KOD: for {5, 7} the condition becomes "KOD in (?,?)", with
        // the numbers bound in the same order.
        znaki += znaki.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        parametry << kod;
    }
    try {
        TADOQuery q(&db);
        q.SetSQL(QStringLiteral("select KOD, WARTOSC, LOGIN from GRUPY where KOD in (") + znaki +
                 QStringLiteral(") order by IDUSER"));
        q.SetParams(parametry);
        q.Open();
        QSet<int> widziane;
        for (; !q.Eof(); q.Next()) {
            const int kod = static_cast<int>(q.FieldByName(QStringLiteral("KOD")).AsLargeInt());
            // Only the first row of a KOD counts, as for a single read.
            if (widziane.contains(kod))
                continue;
            // Marked before the value is looked at, so an empty first row still hides later rows
            // of its KOD, just as "limit 1" does in CzytajWartosc.
            widziane.insert(kod);
            QString w = q.FieldByName(QStringLiteral("WARTOSC")).AsString();
            if (w.isEmpty())
                w = q.FieldByName(QStringLiteral("LOGIN")).AsString();
            if (!w.isEmpty())
                wynik.insert(kod, w);
        }
    } catch (const DbError&) {
        // Values read before the error are dropped, so the caller never gets a partial set.
        return {};
    }
    return wynik;
}

QString ZapisHasla(const QString& haslo, int iteracje)
{
    if (iteracje < 1)
        return QString();
    QByteArray sol(kBajtySoli, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sol.data()), kBajtySoli) != 1)
        return QString();
    QByteArray bajty = haslo.toUtf8();
    QByteArray klucz;
    const bool ok = Pbkdf2(bajty, sol, iteracje, kBajtyKlucza, klucz);
    // Wiped before ok is tested, so the password bytes are cleared on the failure path too.
    Wyczysc(bajty);
    if (!ok)
        return QString();
    // The iteration count is part of the text, so changing the default leaves passwords stored
    // earlier verifiable.
    const QString wynik = kZnacznikPbkdf2 + QLatin1Char('$') + QString::number(iteracje) + QLatin1Char('$') +
                          QString::fromLatin1(Base64(sol)) + QLatin1Char('$') + QString::fromLatin1(Base64(klucz));
    Wyczysc(klucz);
    return wynik;
}

// Recognises the form of zapis by its text and recomputes the hash from haslo accordingly. It
// writes nothing itself; ZgodneDoOdnowienia leaves the replacement to the caller.
ZgodnoscHasla PorownajHaslo(const QString& haslo, const QString& zapis)
{
    if (zapis.startsWith(kZnacznikPbkdf2 + QLatin1Char('$'))) {
        const QStringList czesci = zapis.split(QLatin1Char('$'));
        // The base64 alphabet has no "$", so a well-formed text splits into exactly four parts:
        // marker, iterations, salt and key.
        if (czesci.size() != 4)
            return ZgodnoscHasla::Niezgodne;
        bool ok = false;
        const int iteracje = czesci.at(1).toInt(&ok);
        if (!ok || iteracje < 1 || iteracje > kMaksIteracji)
            return ZgodnoscHasla::Niezgodne;
        // Without the abort option the decoder skips invalid characters, and a damaged salt or key
        // would pass as a different one.
        const auto opcje = QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors;
        const auto solWynik = QByteArray::fromBase64Encoding(czesci.at(2).toLatin1(), opcje);
        const auto kluczWynik = QByteArray::fromBase64Encoding(czesci.at(3).toLatin1(), opcje);
        if (!solWynik || !kluczWynik)
            return ZgodnoscHasla::Niezgodne;
        const QByteArray& sol = solWynik.decoded;
        const QByteArray& klucz = kluczWynik.decoded;
        // The empty key must be refused: comparing zero bytes succeeds, so every password would
        // match.
        if (sol.isEmpty() || klucz.isEmpty() || klucz.size() > kMaksBajtowKlucza)
            return ZgodnoscHasla::Niezgodne;
        QByteArray bajty = haslo.toUtf8();
        QByteArray wyliczony;
        // Derives as many bytes as the stored key has, so values with another key length, up to
        // the limit, can still be checked.
        const bool policzone = Pbkdf2(bajty, sol, iteracje, static_cast<int>(klucz.size()), wyliczony);
        Wyczysc(bajty);
        const bool zgodne = policzone && StalyCzasRowne(wyliczony, klucz);
        Wyczysc(wyliczony);
        return zgodne ? ZgodnoscHasla::Zgodne : ZgodnoscHasla::Niezgodne;
    }
    if (JestStarymSkrotem(zapis)) {
        const QByteArray wyliczony = SkrotHasla(haslo).toLatin1();
        return StalyCzasRowne(wyliczony, zapis.toLatin1()) ? ZgodnoscHasla::ZgodneDoOdnowienia
                                                            : ZgodnoscHasla::Niezgodne;
    }
    // An empty zapis ends here as well, so a caller that gives "no password set" a meaning of its
    // own must test for it first, as SprawdzHasloKonfiguracji does.
    return ZgodnoscHasla::Niezgodne;
}

}  // namespace mir
