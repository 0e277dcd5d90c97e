#include "lv2_ttl.h"

#include <cstdio>
#include <cstdlib>

#include "lv2_state.h"

namespace {

const char* const kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix time: <http://lv2plug.in/ns/ext/time#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

const char* unitOf(PortUnit unit) {
  switch (unit) {
    case PortUnit::kHz: return "units:hz";
    case PortUnit::kDegree: return "units:degree";
    case PortUnit::kPercent: return "units:pc";
    case PortUnit::kMilliseconds: return "units:ms";
    case PortUnit::kNone: break;
  }
  return nullptr;
}

std::string controlPortTtl(const ControlPort& port, int index) {
  std::string t = "        a lv2:InputPort, lv2:ControlPort ;\n";
  t += "        lv2:index " + std::to_string(index) + " ;\n";
  t += "        lv2:symbol " + quoted(portSymbol(port)) + " ;\n";
  t += "        lv2:name " + quoted(port.name) + " ;\n";
  t += "        lv2:default " + turtleFloat(exactPortValueOf(port, port.defaultValue)) + " ;\n";
  t += "        lv2:minimum " + turtleFloat(portMinimum(port)) + " ;\n";
  t += "        lv2:maximum " + turtleFloat(portMaximum(port));
  if (const char* unit = unitOf(port.unit)) t += std::string(" ;\n        units:unit ") + unit;
  if (port.choices > 0) {
    t += " ;\n        lv2:portProperty lv2:integer, lv2:enumeration ;\n        lv2:scalePoint";
    for (int k = 0; k < port.choices; ++k) {
      char name[64] = "";
      port.choiceName(k, name);
      t += std::string(k ? " ,\n            " : " ") + "[ rdfs:label " + quoted(name) + " ; rdf:value " +
           turtleFloat(static_cast<float>(k)) + " ]";
    }
  }
  return t + "\n";
}

struct AudioPortText {
  const char* direction;
  const char* symbol;
  const char* name;
};

const AudioPortText kAudioPorts[kNumAudioPorts] = {
    {"lv2:InputPort", "in_l", "Left In"},
    {"lv2:InputPort", "in_r", "Right In"},
    {"lv2:OutputPort", "out_l", "Left Out"},
    {"lv2:OutputPort", "out_r", "Right Out"},
};

}  // namespace

std::string turtleFloat(float value) {
  char text[64];
  // Plain decimals read best in a host's list; the exponent form only for what they cannot hold.
  for (int decimals = 1; decimals <= 12; ++decimals) {
    std::snprintf(text, sizeof(text), "%.*f", decimals, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) return text;
  }
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof(text), "%.*e", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

std::string manifestTtl(const Lv2Edition& edition, const BundleFiles& files) {
  std::string t = kPrefixes;
  t += "<" + std::string(edition.uri) + ">\n    a lv2:Plugin ;\n";
  t += "    lv2:binary <" + files.dspBinary + "> ;\n";
  t += "    rdfs:seeAlso <" + files.pluginTtl + "> .\n";
  if (!edition.uiUri) return t;
  t += "\n<" + std::string(edition.uiUri) + ">\n    a ui:X11UI ;\n";
  t += "    ui:binary <" + files.uiBinary + "> ;\n";
  t += "    rdfs:seeAlso <" + files.uiTtl + "> .\n";
  return t;
}

std::string pluginTtl(const Lv2Edition& edition, const BundleVersion& version) {
  std::string t = kPrefixes;
  t += "<" + std::string(edition.uri) + ">\n";
  t += "    a lv2:Plugin, lv2:" + std::string(edition.pluginClass) + ", doap:Project ;\n";
  t += "    doap:name " + quoted(edition.name) + " ;\n";
  t += "    doap:maintainer [ foaf:name " + quoted(edition.maker) + " ] ;\n";
  t += "    doap:release [ doap:revision " + quoted(version.text) + " ] ;\n";
  t += "    lv2:minorVersion " + std::to_string(version.minor) + " ;\n";
  t += "    lv2:microVersion " + std::to_string(version.micro) + " ;\n";
  // The URID map serves the state (and the time port).
  t += "    lv2:optionalFeature lv2:hardRTCapable, urid:map ;\n";
  t += "    lv2:extensionData <http://lv2plug.in/ns/ext/state#interface> ;\n";
  if (edition.uiUri) t += "    ui:ui <" + std::string(edition.uiUri) + "> ;\n";
  t += "    lv2:port [\n";
  for (int i = 0; i < edition.numControls; ++i) t += controlPortTtl(edition.controls[i], i) + "    ] , [\n";
  for (uint32_t p = 0; p < kNumAudioPorts; ++p) {
    const AudioPortText& a = kAudioPorts[p];
    t += std::string("        a ") + a.direction + ", lv2:AudioPort ;\n";
    t += "        lv2:index " + std::to_string(audioPortIndex(edition, static_cast<AudioPort>(p))) + " ;\n";
    t += "        lv2:symbol " + quoted(a.symbol) + " ;\n";
    t += "        lv2:name " + quoted(a.name) + "\n";
    t += p + 1 < kNumAudioPorts || edition.readsTime ? "    ] , [\n" : "    ] .\n";
  }
  if (edition.readsTime) {
    // The host's transport, as time:Position objects (LV2's time extension).
    t += "        a lv2:InputPort, atom:AtomPort ;\n";
    t += "        atom:bufferType atom:Sequence ;\n";
    t += "        atom:supports time:Position ;\n";
    t += "        lv2:designation lv2:control ;\n";
    t += "        lv2:portProperty lv2:connectionOptional ;\n";
    t += "        lv2:index " + std::to_string(timePortIndex(edition)) + " ;\n";
    t += "        lv2:symbol \"control\" ;\n";
    t += "        lv2:name \"Control\"\n";
    t += "    ] .\n";
  }
  return t;
}

std::string uiTtl(const Lv2Edition& edition) {
  std::string t = kPrefixes;
  t += "<" + std::string(edition.uiUri) + ">\n    a ui:X11UI ;\n";
  t += "    lv2:requiredFeature ui:parent, ui:idleInterface ;\n";
  t += "    lv2:optionalFeature ui:resize, ui:touch, ui:noUserResize";
  t += edition.scalesUi ? ", opts:options, urid:map ;\n    opts:supportedOption ui:scaleFactor ;\n" : " ;\n";
  t += "    lv2:extensionData ui:idleInterface ;\n";
  t += "    ui:portNotification";
  for (int i = 0; i < edition.numControls; ++i) {
    t += std::string(i ? " ,\n        " : " ") + "[ ui:plugin <" + edition.uri + "> ; lv2:symbol " +
         quoted(portSymbol(edition.controls[i])) + " ; ui:protocol ui:floatProtocol ]";
  }
  return t + " .\n";
}

std::string presetUri(const Lv2Edition& edition, int number) {
  return std::string(edition.uri) + ":preset:" + std::to_string(number);
}

std::string presetsFileName(const std::string& pluginTtl) {
  const std::string suffix = ".ttl";
  const bool ttl = pluginTtl.size() > suffix.size() &&
                   pluginTtl.compare(pluginTtl.size() - suffix.size(), suffix.size(), suffix) == 0;
  return (ttl ? pluginTtl.substr(0, pluginTtl.size() - suffix.size()) : pluginTtl) + "_presets.ttl";
}

std::string presetsManifestTtl(const Lv2Edition& edition, const std::string& presetsFile) {
  return "\n<" + std::string(edition.uri) + "> rdfs:seeAlso <" + presetsFile + "> .\n";
}

namespace {

std::string base64(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    uint32_t v = static_cast<uint32_t>(bytes[i]) << 16;
    if (n > 1) v |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (n > 2) v |= bytes[i + 2];
    for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

}  // namespace

std::string presetsTtl(const Lv2Edition& edition, const std::vector<Lv2Preset>& presets) {
  std::string t =
      "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
      "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
      "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
      "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
      "@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .\n"
      "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
      "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n\n";
  t += "<" + std::string(kStateProgramKey) + ">\n    a rdf:Property ;\n";
  t += "    rdfs:label \"program\" ;\n";
  t += "    rdfs:comment \"The plug-in's program as the bytes of an Orbivane preset file.\" ;\n";
  t += "    rdfs:range atom:Chunk .\n";
  for (size_t p = 0; p < presets.size(); ++p) {
    t += "\n<" + presetUri(edition, static_cast<int>(p) + 1) + ">\n    a pset:Preset ;\n";
    t += "    lv2:appliesTo <" + std::string(edition.uri) + "> ;\n";
    t += "    rdfs:label " + quoted(presets[p].label) + " ;\n";
    t += "    lv2:port";
    for (int i = 0; i < edition.numControls; ++i) {
      const ControlPort& port = edition.controls[i];
      t += std::string(i ? " , " : " ") + "[\n        lv2:symbol " + quoted(portSymbol(port)) + " ;\n";
      t += "        pset:value " + turtleFloat(exactPortValueOf(port, presets[p].values[static_cast<size_t>(i)])) +
           "\n    ]";
    }
    // The program itself, for the values no port value carries exactly.
    t += " ;\n    state:state [\n        <" + std::string(kStateProgramKey) + "> \"" + base64(presets[p].state) +
         "\"^^xsd:base64Binary\n    ] .\n";
  }
  return t;
}
