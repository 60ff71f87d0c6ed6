/*
 * Builds an uncompressed 24-bit BMP in memory: a 54-byte header, its numbers written low byte
 * first through put16 and put32, then the pixel rows from the picture's bottom up.
 */
#include "platform/erpdb/schema/demo/bitmap.h"

namespace erp::erpdb::schema {

namespace {

void put16(QByteArray& b, unsigned v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

void put32(QByteArray& b, unsigned v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

}  // namespace

QByteArray makeLogoBitmap(int width, int height, unsigned rgb)
{
    // Rows must end on a four-byte boundary: 161 pixels take 483 bytes, so rowSize is 484 and the
    // padding loop adds one byte.
    const int rowSize = (width * 3 + 3) & ~3;
    const unsigned pixelBytes = unsigned(rowSize * height);
    QByteArray b;
    b.reserve(int(54 + pixelBytes));
    b.append("BM");
    put32(b, 54 + pixelBytes);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);  // BITMAPINFOHEADER
    put32(b, unsigned(width));
    put32(b, unsigned(height));
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, pixelBytes);
    put32(b, 2835);  // 72 dpi
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    const unsigned r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, bl = rgb & 0xff;
    for (int y = 0; y < height; ++y) {
        // y counts from the bottom, since a positive height stores the rows upward; at height 60
        // the stripe covers y 21 to 29.
        const bool stripe = y > height / 3 && y < height / 2;
        for (int x = 0; x < width; ++x) {
            const bool border = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            unsigned pr = r, pg = g, pb = bl;
            if (border)
                pr = pg = pb = 0x20;
            else if (stripe)
                pr = (r + 255) / 2, pg = (g + 255) / 2, pb = (bl + 255) / 2;
            // The format wants blue first.
            b.append(char(pb));
            b.append(char(pg));
            b.append(char(pr));
        }
        for (int p = width * 3; p < rowSize; ++p)
            b.append('\0');
    }
    return b;
}

}  // namespace erp::erpdb::schema
