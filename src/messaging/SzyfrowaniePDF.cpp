#include "messaging/SzyfrowaniePDF.h"

#include "data/util/ZapisPliku.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <podofo/podofo.h>

#include <cstdlib>
#include <string>

namespace mir {

namespace {

const QString kKoncowka = QStringLiteral("_protected.pdf");

// Made at the first copy, removed with everything in it when the program ends.
QTemporaryDir* FolderPrzebiegu()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mirovel-zalaczniki-XXXXXX"));
    return folder.isValid() ? &folder : nullptr;
}

// 32 bytes of the system's secure generator as hex; empty when the generator fails.
std::string LosoweHasloWlasciciela()
{
    unsigned char bajty[32];
    if (RAND_bytes(bajty, int(sizeof bajty)) != 1)
        return {};
    static const char cyfry[] = "0123456789abcdef";
    std::string wynik;
    for (unsigned char b : bajty) {
        wynik += cyfry[b >> 4];
        wynik += cyfry[b & 15];
    }
    OPENSSL_cleanse(bajty, sizeof bajty);
    return wynik;
}

void Wyczysc(std::string& s)
{
    if (!s.empty())
        OPENSSL_cleanse(&s[0], s.size());
}

}  // namespace

bool SzyfrujPDF(const QString& wejscie, const QString& wyjscie, const QString& haslo)
{
    // A copy that opens without a password would only look protected.
    if (haslo.isEmpty() || wyjscie.isEmpty())
        return false;
    QByteArray zrodlo;
    if (!CzytajPlikCaly(wejscie, zrodlo) || zrodlo.isEmpty())
        return false;
    QByteArray wynik;
    std::string uzytkownika = haslo.toStdString();
    std::string wlasciciela = LosoweHasloWlasciciela();
    bool ok = !wlasciciela.empty();
    try {
        using namespace PoDoFo;
        PdfError::EnableLogging(false);
        PdfError::EnableDebug(false);
        PdfMemDocument dokument;
        // Protected with an empty user password, a source loads without a question: it is refused all the same,
        // since its owner chose its protection.
        if (ok) {
            dokument.LoadFromBuffer(zrodlo.constData(), long(zrodlo.size()));
            ok = !dokument.GetEncrypted();
        }
        if (ok) {
            dokument.SetEncrypted(uzytkownika, wlasciciela,
                                  PdfEncrypt::ePdfPermissions_Print | PdfEncrypt::ePdfPermissions_HighPrint,
                                  PdfEncrypt::ePdfEncryptAlgorithm_AESV3R6, PdfEncrypt::ePdfKeyLength_256);
            PdfRefCountedBuffer bufor;
            PdfOutputDevice urzadzenie(&bufor);
            dokument.Write(&urzadzenie);
            wynik = QByteArray(bufor.GetBuffer(), qsizetype(urzadzenie.GetLength()));
        }
    } catch (const PoDoFo::PdfError&) {
        ok = false;
    } catch (const std::exception&) {
        ok = false;
    }
    Wyczysc(uzytkownika);
    Wyczysc(wlasciciela);
    zrodlo.fill('\0');
    return ok && !wynik.isEmpty() && ZapiszPlikCaly(wyjscie, wynik, nullptr, 0600);
}

QString KopiaChroniona(const QString& zrodlo)
{
    QTemporaryDir* folder = FolderPrzebiegu();
    if (!folder)
        return {};
    // mkdtemp makes the folder 0700 under a name nobody else can have taken.
    QByteArray wzor = QFile::encodeName(folder->path() + QStringLiteral("/XXXXXX"));
    if (!mkdtemp(wzor.data()))
        return {};
    return QFile::decodeName(wzor) + QLatin1Char('/') + QFileInfo(zrodlo).completeBaseName() + kKoncowka;
}

void UsunKopieChroniona(const QString& kopia)
{
    QTemporaryDir* folder = FolderPrzebiegu();
    if (!folder || kopia.isEmpty())
        return;
    const QFileInfo plik(kopia);
    const QString swojFolder = plik.absolutePath();
    if (!plik.fileName().endsWith(kKoncowka) || QFileInfo(swojFolder).absolutePath() != QDir(folder->path()).absolutePath())
        return;
    QFile::remove(plik.absoluteFilePath());
    QDir().rmdir(swojFolder);
}

}  // namespace mir
