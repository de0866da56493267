/*
 * Scans markup once from left to right, deciding at each '<' what kind of construct begins there.
 * Both public overloads hand their data to one template, so UTF-16 text and raw bytes follow the
 * same rules, with positions counted in code units or bytes. The first breach, or a false from
 * krok, ends the scan with its own result; reaching the end gives WGranicach.
 */
#include "data/util/ZnacznikiXML.h"

namespace mir {

namespace {

template <typename Znak>
qsizetype Znajdz(const Znak* t, qsizetype n, qsizetype od, const char* wzor)
{
    const qsizetype m = qsizetype(std::char_traits<char>::length(wzor));
    for (qsizetype i = od; i + m <= n; ++i) {
        qsizetype k = 0;
        while (k < m && t[i + k] == Znak(wzor[k]))
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

template <typename Znak>
bool Zaczyna(const Znak* t, qsizetype n, qsizetype i, const char* wzor)
{
    for (qsizetype k = 0; wzor[k]; ++k)
        if (i + k >= n || t[i + k] != Znak(wzor[k]))
            return false;
    return true;
}

template <typename Znak>
ZnacznikiXML Sprawdz(const Znak* t, qsizetype n, bool deklaracje, const std::function<bool(double)>& krok)
{
    constexpr qsizetype kCoIle = 1 << 20;
    qsizetype nastepnyKrok = kCoIle;
    qsizetype i = 0;
    while (i < n) {
        // Tested only between constructs, so one long comment may pass several marks. Setting the
        // next mark from the current position then gives one call instead of a burst.
        if (krok && i >= nastepnyKrok) {
            if (!krok(double(i) / double(n)))
                return ZnacznikiXML::Przerwano;
            nastepnyKrok = i + kCoIle;
        }
        if (t[i] != Znak('<')) {
            ++i;
            continue;
        }
        if (Zaczyna(t, n, i, "<!--")) {
            // "--" stands only at the comment's end.
            const qsizetype k = Znajdz(t, n, i + 4, "--");
            if (k < 0 || !Zaczyna(t, n, k + 2, ">"))
                return ZnacznikiXML::Niepoprawne;
            i = k + 3;
            continue;
        }
        // CDATA must be tested before the bare "<!", which it also begins with, or it would be
        // refused as a declaration.
        const char* koniec = nullptr;
        qsizetype poczatek = 0;
        if (Zaczyna(t, n, i, "<![CDATA["))
            koniec = "]]>", poczatek = 9;
        else if (Zaczyna(t, n, i, "<?"))
            koniec = "?>", poczatek = 2;
        else if (Zaczyna(t, n, i, "<!") && !deklaracje)
            return ZnacznikiXML::Deklaracja;
        if (koniec) {
            const qsizetype k = Znajdz(t, n, i + poczatek, koniec);
            if (k < 0)
                return ZnacznikiXML::Niepoprawne;
            i = k + qsizetype(std::char_traits<char>::length(koniec));
            continue;
        }
        int atrybuty = 0;
        Znak cudzyslow = 0;
        qsizetype j = i + 1;
        for (; j < n; ++j) {
            const Znak c = t[j];
            if (cudzyslow) {
                if (c == cudzyslow)
                    cudzyslow = 0;
            } else if (c == Znak('"') || c == Znak('\'')) {
                // Until the same quote returns, '=', '<' and '>' are plain text: <a b="x=y>z"
                // c='1'> counts two attributes.
                cudzyslow = c;
            } else if (c == Znak('=')) {
                // Each '=' outside quotes counts as one attribute: the 64th passes, the 65th ends
                // the scan.
                if (++atrybuty > kNajwiecejAtrybutowXML)
                    return ZnacznikiXML::ZaDuzoAtrybutow;
            } else if (c == Znak('>') || c == Znak('<')) {
                break;
            }
        }
        // The stopping character is not skipped, so a '<' inside an unclosed tag starts a new one
        // with a fresh count.
        i = j;
    }
    return ZnacznikiXML::WGranicach;
}

}  // namespace

ZnacznikiXML SprawdzZnacznikiXML(QStringView t, bool deklaracje, const std::function<bool(double)>& krok)
{
    return Sprawdz(t.utf16(), t.size(), deklaracje, krok);
}

ZnacznikiXML SprawdzZnacznikiXML(QByteArrayView t, bool deklaracje, const std::function<bool(double)>& krok)
{
    return Sprawdz(t.data(), t.size(), deklaracje, krok);
}

}  // namespace mir
