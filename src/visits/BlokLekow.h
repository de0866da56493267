#pragma once
// The block of prescribed drugs kept inside the recommendations: "Przepisano leki:", the drugs, a line of
// 20 hyphens. Text before the block and after the hyphen line belongs to the user.
#include <QtCore/QString>

namespace mir {

inline constexpr const char* kNaglowekLekow = "Przepisano leki:";
inline constexpr const char* kLiniaLekow = "--------------------";

/// The recommendations `zalecenia` with their drugs block rebuilt from `leki` (the trimmed joined drugs
/// text; empty removes the block). Lines end with CR LF; the result is trimmed.
QString ZaleceniaZBlokiemLekow(const QString& leki, const QString& zalecenia);

}  // namespace mir
