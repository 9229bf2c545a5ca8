// Describes and writes objects of any kind, count, values and text. The values array holds
// exactly the object's count, so reading past it is caught by the address sanitizer.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "objedit/describe.h"
#include "scene/scene.h"
#include "script/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  SceneObject object{};
  object.kind = int16_t(int8_t(data[0]));  // also kinds outside the table
  int count = int(data[1] % 64) - 1;       // -1 as a "T" text object has it
  bool with_text = data[2] & 1;
  data += 3;
  size -= 3;
  std::vector<int16_t>* values = nullptr;
  if (count > 0) {
    values = new std::vector<int16_t>(size_t(count), 0);
    for (int i = 0; i < count && size >= 2; ++i, data += 2, size -= 2)
      (*values)[size_t(i)] = int16_t(data[0] | (data[1] << 8));
    object.values = values->data();
  }
  object.count = int16_t(count);
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  if (with_text) object.text = text.data();
  Describe(&object);
  object_command(&object);
  delete values;
  return 0;
}
