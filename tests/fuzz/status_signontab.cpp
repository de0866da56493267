// Fuzz target: the signing service's status answer as the client reads it: the document's base64 taken out
// of the JSON text and decoded in place, then the rest parsed for the status and the signatures' scores.
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/Json_sdk.h"
#include "signing/StanSignOnTab.h"
#include "signing/UnitSignOnTabApi.h"

std::vector<std::string> ZiarnaZKodu()
{
    // A long document, and one whose base64 is all line-break escapes.
    std::string b64;
    for (int i = 0; i < 60000; ++i)
        b64 += "JVBERi0xLjQK";
    std::string escapes;
    for (int i = 0; i < 60000; ++i)
        escapes += "\\n\\u000a";
    return {R"({"status":"signed","documents":[{"content":")" + b64 + R"(","signatures":[]}]})",
            R"({"status":"signed","documents":[{"content":")" + escapes + R"(A"}]})"};
}

std::vector<std::string> SlownikCelu()
{
    return {"\"documents\"", "\"content\"", "\"status\"", "\"signatures\"", "\"value\"", "\"pool_item\"", "[", "]",
            "{", "}", ":", ",", "\"", "\\", "\\n", "\\u00", "\\/", "=", "==", "true", "null", "1e999"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t rozmiar)
{
    QByteArray json(reinterpret_cast<const char*>(dane), qsizetype(rozmiar));
    QByteArray pdf;
    TFormSignTab::WyjmijDokument(json, pdf);
    const mir::JsonDrzewo drzewo(json);
    StanSignOnTab::TekstStatusu(mir::JsonZnajdz(drzewo.Korzen(), QStringLiteral("status")));
    const _json_value* dokument = mir::JsonElement(mir::JsonCzlonek(drzewo.Korzen(), QStringLiteral("documents")), 0);
    const _json_value* podpisy = mir::JsonCzlonek(dokument, QStringLiteral("signatures"));
    unsigned ile = 0;
    if (mir::JsonCzyTablica(podpisy, &ile))
        for (unsigned i = 0; i < ile; ++i)
            mir::JsonZnajdz(mir::JsonElement(podpisy, i), QStringLiteral("value"));
    return 0;
}
