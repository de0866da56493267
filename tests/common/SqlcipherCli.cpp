/*
 * Builds scripts for the sqlcipher tool and feeds them to one run of it on standard input. In a
 * keyed run the key goes first, then the cipher settings, then the caller's SQL, so that all three
 * act on the same connection.
 */
#include "SqlcipherCli.h"

namespace wspolne {

QByteArray ParametrySzyfru()
{
    return QByteArrayLiteral("PRAGMA cipher_page_size = 1024;\n"
                             "PRAGMA kdf_iter = 64000;\n"
                             "PRAGMA cipher_use_hmac = ON;\n"
                             "PRAGMA cipher_hmac_pgno = le;\n"
                             "PRAGMA cipher_hmac_salt_mask = \"x'3a'\";\n"
                             "PRAGMA cipher_hmac_algorithm = HMAC_SHA1;\n"
                             "PRAGMA cipher_kdf_algorithm = PBKDF2_HMAC_SHA1;\n");
}

QByteArray SkryptKlucza(const QByteArray& klucz)
{
    // The key is pasted between single quotes as it stands, so a quote inside it has to arrive
    // already doubled. The settings must come after the key and before the first statement that
    // reads the file.
    return QByteArray("PRAGMA key = '") + klucz + "';\n" + ParametrySzyfru();
}

QString RozszerzenieSql() { return QStringLiteral(MIR_BUILD_DIR "/src/app/mirovel_sqlext"); }

QByteArray ZaladujRozszerzenie() { return ".load " + RozszerzenieSql().toUtf8() + "\n"; }

WynikProgramu Sqlcipher(const QString& plik, const QByteArray& skrypt, bool polaczoneKanaly, int limitMs)
{
    OpcjeProgramu o;
    o.wejscie = skrypt;
    o.polaczoneKanaly = polaczoneKanaly;
    o.limitMs = limitMs;
    return Uruchom(QStringLiteral("/usr/bin/sqlcipher"), {QStringLiteral("-batch"), plik}, o);
}

WynikProgramu SqlcipherZKluczem(const QString& plik, const QByteArray& klucz, const QByteArray& sql,
                                bool polaczoneKanaly)
{
    return Sqlcipher(plik, SkryptKlucza(klucz) + sql, polaczoneKanaly);
}

}  // namespace wspolne
