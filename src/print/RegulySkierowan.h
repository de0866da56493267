#pragma once
// The ambulatory CT and MR forms show the spine's levels only for "kręgosłup" and the previous examination's
// date only for "kontrolne" (trimmed, any case, so that a typed value counts). Their builders print those
// fields by the same rules, so a value left in a hidden field never reaches the paper.
#include <QtCore/QString>

namespace mir::druk {

inline bool PokazPoziomyTK(const QString& badanieTK)
{
    return badanieTK.trimmed().toLower() == QStringLiteral("kręgosłup");
}

inline bool PokazDatePoprzedniego(const QString& badanie)
{
    return badanie.trimmed().toLower() == QLatin1String("kontrolne");
}

}  // namespace mir::druk
