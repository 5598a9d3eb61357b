#include "OrvalaKeyboard/Foundation/DateFormatting.h"

namespace orvala {

platform::DateFormatter localizedDateFormatter() {
  platform::DateFormatter formatter;
  formatter.setLocaleIdentifier("en_US");
  formatter.setDateFormat("yyyy-MM-dd HH:mm:ss.SSS");
  return formatter;
}

}  // namespace orvala
