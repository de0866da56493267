#include "data/db/RozpoznaniePlikuBazy.h"

#include "data/db/DbConnection.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace mir {

namespace {

const char kNaglowekJawny[] = "SQLite format 3";  // 16 bytes with its terminating zero

QString CoZrobic()
{
    return QStringLiteral("\n\nPlik nie został zmieniony. Przenieś go w inne miejsce albo usuń, a następnie utwórz "
                          "nową bazę danych (Plik -> Utwórz nową bazę danych ...) albo przywróć dane z kopii "
                          "(Plik -> Przywróć dane z kopii ...).");
}

// How long the check waits for a program writing the plain file to let it be read.
constexpr int kCzekanieNaOdczytMs = 3000;

// The table names of a plain file, read-only and without a key; false when it cannot be read.
bool JawnyMaTabeleProgramu(const QString& plik, bool& czytelny)
{
    czytelny = false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(plik).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // Another program's write holds the file for a moment; its table list is read once the write is done.
    sqlite3_busy_timeout(db, kCzekanieNaOdczytMs);
    int znalezione = 0;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                           "lower(name) IN ('kartoteka','wizyty')",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        czytelny = true;
        znalezione = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return znalezione == 2;
}

}  // namespace

RodzajPlikuBazy RozpoznajPlikBazy(const QString& plik)
{
    const QFileInfo info(plik);
    if (!info.exists())
        return RodzajPlikuBazy::Brak;
    if (info.isFile() && info.size() == 0)
        return RodzajPlikuBazy::Pusty;
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return RodzajPlikuBazy::Zaszyfrowany;  // unreadable: the connection will say why
    const QByteArray poczatek = f.read(16);
    f.close();
    if (poczatek != QByteArray(kNaglowekJawny, 16))
        return RodzajPlikuBazy::Zaszyfrowany;
    bool czytelny = false;
    if (JawnyMaTabeleProgramu(plik, czytelny))
        return RodzajPlikuBazy::JawnyNasz;
    // Only a table list read whole makes a file foreign. One that stays busy is still a plain file: told as
    // such, and its encryption checks the tables again before anything takes its place.
    return czytelny ? RodzajPlikuBazy::JawnyObcy : RodzajPlikuBazy::JawnyNasz;
}

bool MaTabeleProgramu(DbConnection& c)
{
    return c.TableExists(QStringLiteral("kartoteka")) && c.TableExists(QStringLiteral("wizyty"));
}

QString TekstPlikuPustego(const QString& plik)
{
    return QStringLiteral("Plik bazy danych [") + QDir::toNativeSeparators(plik) +
           QStringLiteral("] jest pusty (0 bajtów) i nie zawiera żadnych danych.") + CoZrobic();
}

QString TekstPlikuObcego(const QString& plik)
{
    return QStringLiteral("Plik [") + QDir::toNativeSeparators(plik) +
           QStringLiteral("] nie jest bazą danych programu: nie ma w nim tabel z danymi pacjentów (to plik innego "
                          "programu albo jego tworzenie zostało przerwane).") +
           CoZrobic();
}

QString TekstPlikuJawnego(const QString& plik)
{
    return QStringLiteral("Plik bazy danych [") + QDir::toNativeSeparators(plik) +
           QStringLiteral("] nie jest zaszyfrowany: każdy, kto ma do niego dostęp, może odczytać dane pacjentów. "
                          "Program nie pracuje na niezaszyfrowanej bazie danych.\n\nPlik nie został zmieniony. "
                          "Aby go zaszyfrować, uruchom moduł programu i odpowiedz Tak na pytanie o szyfrowanie "
                          "albo wybierz Plik -> Zmień hasło bazy danych ... (pole „Obecne hasło” pozostaw puste).");
}

QString TekstNieuzywalnegoPliku(RodzajPlikuBazy rodzaj, const QString& plik)
{
    switch (rodzaj) {
    case RodzajPlikuBazy::Pusty:
        return TekstPlikuPustego(plik);
    case RodzajPlikuBazy::JawnyObcy:
        return TekstPlikuObcego(plik);
    case RodzajPlikuBazy::JawnyNasz:
        return TekstPlikuJawnego(plik);
    case RodzajPlikuBazy::Brak:
    case RodzajPlikuBazy::Zaszyfrowany:
        break;
    }
    return {};
}

QString SprawdzPrawoZapisuBazy(const QString& plik)
{
    const QFileInfo info(plik);
    const QString folder = info.absolutePath();
    if (::access(QFile::encodeName(plik).constData(), W_OK) != 0)
        return QStringLiteral("Plik bazy danych [") + QDir::toNativeSeparators(info.absoluteFilePath()) +
               QStringLiteral("] jest tylko do odczytu: program nie mógłby zapisać w nim żadnych zmian.\n\n"
                              "Nadaj prawo zapisu do tego pliku (albo skopiuj bazę danych w miejsce z prawem "
                              "zapisu i wskaż ją funkcją Plik -> Zmień bazę danych ...).");
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("Folder bazy danych [") + QDir::toNativeSeparators(folder) +
               QStringLiteral("] jest tylko do odczytu: program nie mógłby zapisać zmian w bazie danych, bo przy "
                              "każdym zapisie tworzy w tym folderze plik pomocniczy.\n\nNadaj prawo zapisu do tego "
                              "folderu (albo przenieś bazę danych w miejsce z prawem zapisu).");
    return {};
}

}  // namespace mir
