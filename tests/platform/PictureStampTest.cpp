// A picture's stamp (a face's index mark) is drawn over the pixels each time they are read or
// generated, and only then: once per reading, never over pixels already stamped.
#include "platform/PictureFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(PictureStamp, DrawnOncePerReadingOfThePixels) {
    engine::Picture p;
    int generated = 0, stamped = 0;
    p.generate = [&](engine::Picture& pic) {
        ++generated;
        pic.width = pic.height = 2;
        pic.rgba.assign(16, 100);
    };
    p.stamp = [&](engine::Picture& pic) {
        ++stamped;
        pic.rgba[0] = static_cast<std::uint8_t>(pic.rgba[0] + 50);
    };
    std::string error;
    ASSERT_TRUE(platform::gl::EnsurePixels(p, "", error)) << error;
    EXPECT_EQ(p.rgba[0], 150);
    // Asked again while the pixels are there: nothing is drawn twice.
    ASSERT_TRUE(platform::gl::EnsurePixels(p, "", error));
    EXPECT_EQ(p.rgba[0], 150);
    EXPECT_EQ(stamped, 1);
    // Dropped once on the GPU and read again (a texture made anew): stamped anew, once.
    p.rgba.clear();
    ASSERT_TRUE(platform::gl::EnsurePixels(p, "", error));
    EXPECT_EQ(p.rgba[0], 150);
    EXPECT_EQ(generated, 2);
    EXPECT_EQ(stamped, 2);
}
