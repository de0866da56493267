// Fuzz target: the check of a signed PDF before it is filed as signed. The check reads a file, so each input
// is written to one temporary file of the process first.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <podofo/podofo.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "signing/PodpisPdf.h"

std::vector<std::string> SlownikCelu()
{
    return {"/ByteRange", "/Contents", "/Kids", "/V", "/Fields", "/AcroForm", "/FT /Sig", " 0 R", " obj", "endobj",
            "<<",         ">>",        "[",     "]",  "<",       ">",         "stream\n", "endstream", "xref",
            "trailer",    "startxref", "/Prev", "/Size", "9223372036854775807", "-1", "%%EOF"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t rozmiar)
{
    static const QString plik = [] {
        PoDoFo::PdfError::EnableLogging(false);
        PoDoFo::PdfError::EnableDebug(false);
        const QString p = QDir::temp().filePath(QStringLiteral("fuzz_podpis_pdf_%1.pdf").arg(::getpid()));
        std::atexit([] { QFile::remove(QDir::temp().filePath(QStringLiteral("fuzz_podpis_pdf_%1.pdf").arg(::getpid()))); });
        return p;
    }();
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char*>(dane), qint64(rozmiar));
    f.close();
    const mir::StanPodpisuPdf stan = mir::SprawdzPodpisPdf(plik);
    mir::OpisStanuPodpisu(stan);
    return 0;
}
