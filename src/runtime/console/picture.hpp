#pragma once
// PICTURE templates for output: numbers with 9 # . , and the @ functions
// the program uses; texts with ! and @!.
#include <string>
#include <string_view>

namespace dorvan {

std::string TRANSFORM(double nValue, std::string_view cPicture);
std::string TRANSFORM(std::string_view cText, std::string_view cPicture);

}  // namespace dorvan
