#include "messaging/SzyfrowaniePDF.h"

#include "data/util/ZapisPliku.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>

#include <podofo/podofo.h>

namespace mir {

bool SzyfrujPDF(const QString& wejscie, const QString& wyjscie, const QString& haslo)
{
    if (haslo.isEmpty())
        return false;
    QByteArray zrodlo;
    if (!CzytajPlikCaly(wejscie, zrodlo) || !zrodlo.startsWith("%PDF"))
        return false;
    quint32 losowe[8];
    QRandomGenerator::system()->fillRange(losowe);
    const std::string wlasciciel = QByteArray(reinterpret_cast<const char*>(losowe), sizeof losowe).toHex().toStdString();
    QByteArray wynik;
    try {
        using namespace PoDoFo;
        PdfError::EnableLogging(false);
        PdfError::EnableDebug(false);
        PdfMemDocument dokument;
        dokument.LoadFromBuffer(zrodlo.constData(), zrodlo.size());
        if (dokument.GetEncrypted())
            return false;
        dokument.SetEncrypted(haslo.toStdString(), wlasciciel,
                              PdfEncrypt::ePdfPermissions_Print | PdfEncrypt::ePdfPermissions_HighPrint,
                              PdfEncrypt::ePdfEncryptAlgorithm_AESV3R6, PdfEncrypt::ePdfKeyLength_256);
        PdfRefCountedBuffer bufor;
        PdfOutputDevice urzadzenie(&bufor);
        dokument.Write(&urzadzenie);
        wynik = QByteArray(bufor.GetBuffer(), qsizetype(urzadzenie.GetLength()));
    } catch (const PoDoFo::PdfError&) {
        return false;
    }
    return !wynik.isEmpty() && ZapiszPlikCaly(wyjscie, wynik);
}

}  // namespace mir
