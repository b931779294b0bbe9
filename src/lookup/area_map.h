// The picture of an area code or of a city's area code, from the same
// answers as the listings: the files opened for the one picture, one
// positioned read per prefix, nothing cached.
#pragma once

#include <string>

#include "lookup/map_picture.h"
#include "lookup/query_status.h"

namespace dm {

// Why a word has no picture: the subject and message of its error line.
struct MapFailure {
  std::string subject;
  std::string message;
};

// The picture for one map word (CP437, as a command word reaches the
// classifier): an area code draws its prefixes by call class, a city its own
// prefixes. false with the failure for any other word, an unknown city, or a
// data file that cannot be read. Every answer read for it is noted in
// `status` when given, so that the word's status is the listings' own.
bool MapOfWord(const std::string& word, MapPicture& picture, MapFailure& failure,
               QueryStatus* status = nullptr);

}  // namespace dm
