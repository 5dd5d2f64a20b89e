/*
 * Checks that each accepted spelling of a UUID comes back as the same lowercase hyphenated text,
 * and that malformed ones are refused with a message.
 */
#include "json/uuid_text.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The forms have lengths 36, 32, 38 (braces) and 45 (the nine-character prefix plus 36).
TEST(UuidText, FourFormsInEitherCase) {
  const std::string canonical = "67e55044-10b1-426f-9247-bb680e5fe0c8";
  const std::string_view forms[] = {
      "67e55044-10b1-426f-9247-bb680e5fe0c8", "67E55044-10B1-426F-9247-BB680E5FE0C8",
      "67e5504410b1426f9247bb680e5fe0c8",     "{67e55044-10b1-426f-9247-bb680e5fe0c8}",
      "urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8", "URN:UUID:67E55044-10B1-426F-9247-BB680E5FE0C8",
  };
  for (auto text : forms) {
    Result<Uuid> id = parse_uuid_text(text);
    ASSERT_TRUE(id) << text << ": " << id.error();
    EXPECT_EQ(id->to_string(), canonical) << text;
  }
}

// The prefix is valid only before the hyphenated form, braces have to match, and outer white space
// is not trimmed.
TEST(UuidText, Faults) {
  const std::string_view bad[] = {
      "", "67e55044", "67e55044-10b1-426f-9247-bb680e5fe0c", "67e55044-10b1-426f-9247_bb680e5fe0c8",
      "g7e5504410b1426f9247bb680e5fe0c8", "{67e55044-10b1-426f-9247-bb680e5fe0c8]",
      "urn:uuid:67e5504410b1426f9247bb680e5fe0c8", "(67e55044-10b1-426f-9247-bb680e5fe0c8)",
      "67e55044-10b1-426f-9247-bb680e5fe0c8 ",
  };
  for (auto text : bad) {
    Result<Uuid> id = parse_uuid_text(text);
    EXPECT_FALSE(id) << text;
    if (!id) {
      EXPECT_FALSE(id.error().empty());
    }
  }
  // The position counts from 1: the 'g' is the very first character.
  EXPECT_EQ(parse_uuid_text("g7e5504410b1426f9247bb680e5fe0c8").error(),
            "invalid character: expected an optional prefix of `urn:uuid:` followed by [0-9a-fA-F-], found `g` at 1");
  EXPECT_EQ(parse_uuid_text("abc").error(), "invalid length: expected length 32, 36, 38 or 45, found 3");
}

}  // namespace
}  // namespace vantrel
