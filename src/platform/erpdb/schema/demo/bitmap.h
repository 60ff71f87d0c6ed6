#pragma once
// A small 24-bit BMP picture for the demo companies' logos: a band of the company's colour
// with a lighter stripe, so each company's logo is told apart at a glance.

#include <QByteArray>

namespace erp::erpdb::schema {

// width and height in pixels; rgb the main colour (0xRRGGBB).
QByteArray makeLogoBitmap(int width, int height, unsigned rgb);

}  // namespace erp::erpdb::schema
