#pragma once
// RTF measures distances in twips (1/1440 inch); a QTextDocument in its units, the pixels
// of a 96-dpi device. One place converts, so a distance read and written back is the
// same number of twips.
#include <cmath>

namespace richtext {

inline constexpr double kTwipsPerUnit = 15.0;

inline double unitsFromTwips(int twips) { return twips / kTwipsPerUnit; }
inline int twipsFromUnits(double units) { return static_cast<int>(std::lround(units * kTwipsPerUnit)); }

}  // namespace richtext
