// The wiring pictures of the scan types in the hardware dialog, one per name ("BMP_ST_16_0",
// "BMP_ST_8_0" ... "BMP_ST_8_2", "BMP_ST_4_0" ... "BMP_ST_4_8"): a module's rows with the path
// one data line takes through them. Drawn in code, so they follow the display's scaling.
#pragma once

#include <QPixmap>
#include <QString>

// The picture of `name`; a plain frame with the name for a name without a drawing.
QPixmap ScanPicture(const QString& name, qreal devicePixelRatio = 1.0);
