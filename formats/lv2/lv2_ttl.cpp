/*
 * Writes the Turtle texts of an LV2 bundle: manifest, plug-in description, UI description and
 * factory presets, each returned as a string. Ports are described from the Lv2Edition, with
 * symbols, indices and values taken from the same functions the table offers elsewhere, so the
 * text agrees with the numbering in lv2_ports.h. The texts refer to one another by URI, port
 * symbol and file name, which therefore have to be formed alike in each. Text is joined piece by
 * piece, and each piece has to leave the statement open or closed as the next one expects.
 */
#include "lv2_ttl.h"

#include <cstdio>
#include <cstdlib>

#include "lv2_dsp.h"

namespace {

// The blank line at the end separates the prefixes from the first subject. A term with a prefix
// not listed here has to be written as a full URI, as pluginTtl does for the state interface.
const char* const kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix time: <http://lv2plug.in/ns/ext/time#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// Escapes just the two characters that would end or alter a Turtle string. Line breaks pass
// through unchanged, and this short string form cannot hold them, so the text has to be a single
// line.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Null means the port has no unit, and controlPortTtl then leaves the units:unit statement out.
const char* unitOf(PortUnit unit) {
  switch (unit) {
    case PortUnit::kHz: return "units:hz";
    case PortUnit::kDegree: return "units:degree";
    case PortUnit::kPercent: return "units:pc";
    case PortUnit::kMilliseconds: return "units:ms";
    case PortUnit::kCoefficient: return "units:coef";
    case PortUnit::kNone: break;
  }
  return nullptr;
}

// The groups ports belong to: per LFO, the output stage, the audio, the transport.
std::string groupUri(const Lv2Edition& edition, const std::string& symbol) {
  // Group definitions and the ports' references both come through here, so the two URIs match as
  // long as the symbol does.
  return "<" + std::string(edition.uri) + ":" + symbol + ">";
}
// Group 0 is the output stage; 2 gives "lfo2". The result serves as the group's symbol and as the
// end of its URI.
std::string lfoGroup(int lfo) { return lfo > 0 ? "lfo" + std::to_string(lfo) : "output"; }

std::string groupsTtl(const Lv2Edition& edition) {
  std::string t;
  // Three LFO groups are written whatever the edition's ports use. A port with an lfo above 3
  // would name a group that is not defined here.
  for (int lfo = 1; lfo <= 3; ++lfo)
    t += groupUri(edition, lfoGroup(lfo)) + "\n    a pg:Group ;\n    lv2:symbol \"" + lfoGroup(lfo) +
         "\" ;\n    rdfs:label \"LFO " + std::to_string(lfo) + "\" .\n\n";
  t += groupUri(edition, "output") + "\n    a pg:Group ;\n    lv2:symbol \"output\" ;\n    rdfs:label \"Output\" .\n\n";
  t += groupUri(edition, "audio_in") +
       "\n    a pg:InputGroup, pg:StereoGroup ;\n    lv2:symbol \"audio_in\" ;\n    rdfs:label \"Audio In\" .\n\n";
  t += groupUri(edition, "audio_out") +
       "\n    a pg:OutputGroup, pg:StereoGroup ;\n    lv2:symbol \"audio_out\" ;\n    rdfs:label \"Audio Out\" .\n\n";
  if (edition.readsTime)
    t += groupUri(edition, "transport") +
         "\n    a pg:Group ;\n    lv2:symbol \"transport\" ;\n    rdfs:label \"Transport\" .\n\n";
  return t;
}

// An enumeration's values are its indices, written as integers.
std::string portNumber(const ControlPort& port, float value) {
  // The cast drops any fraction, so a list's map has to land on whole numbers: 2.0 is written as
  // 2, without the decimal point turtleFloat would add.
  return port.choices > 0 ? std::to_string(static_cast<long>(value)) : turtleFloat(value);
}

std::string controlPortTtl(const Lv2Edition& edition, const ControlPort& port, int index) {
  // Writes the inside of one port's brackets only. The caller adds the opening and closing ones,
  // because only it knows whether another port follows.
  std::string t = "        a lv2:InputPort, lv2:ControlPort ;\n";
  t += "        lv2:index " + std::to_string(index) + " ;\n";
  t += "        lv2:symbol " + quoted(portSymbol(port)) + " ;\n";
  t += "        lv2:name " + quoted(port.name) + " ;\n";
  t += "        rdfs:comment " + quoted(port.comment) + " ;\n";
  t += "        pg:group " + groupUri(edition, lfoGroup(port.lfo)) + " ;\n";
  // A host that sets the port to this default gets the stored normalised default back exactly,
  // where a nearby float allows it.
  t += "        lv2:default " + portNumber(port, exactPortValueOf(port, port.defaultValue)) + " ;\n";
  t += "        lv2:minimum " + portNumber(port, portMinimum(port)) + " ;\n";
  // No semicolon here: the unit and the enumeration are optional, and each brings the separator it
  // needs in front of itself.
  t += "        lv2:maximum " + portNumber(port, portMaximum(port));
  if (const char* unit = unitOf(port.unit)) t += std::string(" ;\n        units:unit ") + unit;
  if (port.choices > 0) {
    t += " ;\n        lv2:portProperty lv2:integer, lv2:enumeration ;\n        lv2:scalePoint";
    for (int k = 0; k < port.choices; ++k) {
      // Without a table of names the entries are labelled with their indices, "0", "1" and so on.
      const std::string name = port.choiceNames ? port.choiceNames[k] : std::to_string(k);
      t += std::string(k ? " ,\n            " : " ") + "[ rdfs:label " + quoted(name) + " ; rdf:value " +
           std::to_string(k) + " ]";
    }
  }
  return t + "\n";
}

// The direction and designation are Turtle terms and go out as they stand; symbol, name and
// comment pass through quoted(), and group is a symbol for groupUri().
struct AudioPortText {
  const char* direction;
  const char* symbol;
  const char* name;
  const char* comment;
  const char* group;
  const char* designation;
};

// The rows have to keep the order of the AudioPort enum, because pluginTtl uses one number both as
// the row and as the port's place.
const AudioPortText kAudioPorts[kNumAudioPorts] = {
    {"lv2:InputPort", "in_l", "Left In", "The stereo input's left channel.", "audio_in", "pg:left"},
    {"lv2:InputPort", "in_r", "Right In", "The stereo input's right channel.", "audio_in", "pg:right"},
    {"lv2:OutputPort", "out_l", "Left Out", "The panned signal's left channel.", "audio_out", "pg:left"},
    {"lv2:OutputPort", "out_r", "Right Out", "The panned signal's right channel.", "audio_out", "pg:right"},
};

// Only the name is quoted. The address and homepage go straight between angle brackets, so they
// must already be fit for a URI; parseMaintainer checks the address for brackets, spaces and
// quotes but does not set the homepage.
std::string maintainerTtl(const Maintainer& m) {
  return "[\n        a foaf:Person ;\n        foaf:name " + quoted(m.name) + " ;\n        foaf:mbox <mailto:" +
         m.email + "> ;\n        foaf:homepage <" + m.homepage + ">\n    ]";
}

// Both editions are one project, under the licence of the project's code.
const char* const kProjectUri = "<urn:harvelt:orbivane:project>";
// The angle brackets are part of this constant and of the project's URI, unlike the edition's
// URIs, which get theirs where they are used.
const char* const kLicence = "<https://spdx.org/licenses/MIT>";

}  // namespace

// Finds the shortest text that reads back as the same float: 440 gives "440.0", and 0.25 fails
// with one decimal and passes with two. A value like 1e-20 shows as zero in all twelve decimals
// and falls to the exponent form, where nine decimals are enough for any finite float. The longest
// plain text, a sign, 39 digits, the point and 12 decimals, fits the buffer. The value has to be
// finite, as Turtle numbers have no infinity or NaN.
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

// File names are written as relative URIs, which resolve against the manifest's own folder. An
// edition without a UI ends after the plug-in's entry, and the UI names in files are then not
// read.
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

// Packs three numbers into LV2's two: 1.2.3 becomes minor 204 and micro 6. Doubling keeps both
// even, which LV2 reads as a release. A minor above 99 is refused because 1.100 would collide with
// 2.0, and 0.0 because it would give minor version 0, LV2's mark for a pre-release. The upper
// limits keep the products within an int. On false, version is unchanged; its text is left to the
// caller in either case.
bool lv2ReleaseVersion(int major, int minor, int patch, BundleVersion* version) {
  if (major < 0 || minor < 0 || patch < 0 || minor > 99 || (major == 0 && minor == 0) || major > 1000000 ||
      patch > 1000000)
    return false;
  version->minor = 2 * (100 * major + minor);
  version->micro = 2 * patch;
  return true;
}

// Splits a name followed by an address in angle brackets. With a four-letter name open is 4, so in
// a field of 20 characters the address starts at 6 and is 13 long, leaving out the closing
// bracket. The address is checked after both members are written, so they count only when the
// result is true.
bool parseMaintainer(const std::string& field, Maintainer* maintainer) {
  const size_t open = field.find(" <");
  if (open == std::string::npos || open == 0 || field.size() < open + 4 || field.back() != '>') return false;
  maintainer->name = field.substr(0, open);
  maintainer->email = field.substr(open + 2, field.size() - open - 3);
  return maintainer->email.find_first_of("<> \"") == std::string::npos &&
         maintainer->email.find('@') != std::string::npos;
}

std::string pluginTtl(const Lv2Edition& edition, const BundleVersion& version, const Maintainer& maintainer) {
  std::string t = kPrefixes;
  t += std::string(kProjectUri) + "\n    a doap:Project ;\n    doap:name \"Orbivane\" ;\n";
  t += "    doap:license " + std::string(kLicence) + " ;\n";
  t += "    doap:maintainer " + maintainerTtl(maintainer) + " .\n\n";
  t += groupsTtl(edition);
  // The plug-in's statement starts here and runs to the end of the text: the lines below end in
  // semicolons, and the last port writes the full stop.
  t += "<" + std::string(edition.uri) + ">\n";
  t += "    a lv2:Plugin, lv2:" + std::string(edition.pluginClass) + ", doap:Project ;\n";
  t += "    doap:name " + quoted(edition.name) + " ;\n";
  t += "    doap:shortdesc " + quoted(edition.shortDescription) + " ;\n";
  t += "    rdfs:comment " + quoted(edition.comment) + " ;\n";
  t += "    doap:license " + std::string(kLicence) + " ;\n";
  t += "    doap:maintainer " + maintainerTtl(maintainer) + " ;\n";
  t += "    lv2:project " + std::string(kProjectUri) + " ;\n";
  t += "    doap:release [ doap:revision " + quoted(version.text) + " ] ;\n";
  t += "    lv2:minorVersion " + std::to_string(version.minor) + " ;\n";
  t += "    lv2:microVersion " + std::to_string(version.micro) + " ;\n";
  // The URID map serves the state (and the time port).
  t += "    lv2:optionalFeature lv2:hardRTCapable, urid:map ;\n";
  // Tells hosts to ask the plug-in for its save and restore functions.
  t += "    lv2:extensionData <http://lv2plug.in/ns/ext/state#interface> ;\n";
  if (edition.uiUri) t += "    ui:ui <" + std::string(edition.uiUri) + "> ;\n";
  t += "    pg:mainInput " + groupUri(edition, "audio_in") + " ;\n";
  t += "    pg:mainOutput " + groupUri(edition, "audio_out") + " ;\n";
  t += "    lv2:port [\n";
  // Ports are written in index order. With 10 controls, 2 of them trailing, and a time port, the
  // leading controls take 0 to 7, audio 8 to 11, time 12 and the trailing ones 13 and 14. Leading
  // controls can always announce another port, since the audio ports follow.
  const int leading = edition.numControls - edition.trailingControls;
  for (int i = 0; i < leading; ++i)
    t += controlPortTtl(edition, edition.controls[i], static_cast<int>(controlPortIndex(edition, i))) + "    ] , [\n";
  for (uint32_t p = 0; p < kNumAudioPorts; ++p) {
    const AudioPortText& a = kAudioPorts[p];
    t += std::string("        a ") + a.direction + ", lv2:AudioPort ;\n";
    t += "        lv2:index " + std::to_string(audioPortIndex(edition, static_cast<AudioPort>(p))) + " ;\n";
    t += "        lv2:symbol " + quoted(a.symbol) + " ;\n";
    t += "        lv2:name " + quoted(a.name) + " ;\n";
    t += "        rdfs:comment " + quoted(a.comment) + " ;\n";
    t += "        pg:group " + groupUri(edition, a.group) + " ;\n";
    t += "        lv2:designation " + std::string(a.designation) + "\n";
    // The last audio port ends the list only when neither a time port nor a trailing control comes
    // after it; a wrong choice here makes the whole text unreadable as Turtle.
    t += p + 1 < kNumAudioPorts || edition.readsTime || leading < edition.numControls ? "    ] , [\n" : "    ] .\n";
  }
  if (edition.readsTime) {
    // The host's transport, as time:Position objects (LV2's time extension).
    t += "        a lv2:InputPort, atom:AtomPort ;\n";
    t += "        atom:bufferType atom:Sequence ;\n";
    t += "        atom:supports time:Position ;\n";
    t += "        lv2:designation lv2:control ;\n";
    // The host may leave this port unconnected, so the plug-in has to run without a transport.
    t += "        lv2:portProperty lv2:connectionOptional ;\n";
    t += "        lv2:index " + std::to_string(timePortIndex(edition)) + " ;\n";
    t += "        lv2:symbol \"control\" ;\n";
    t += "        lv2:name \"Control\" ;\n";
    t += "        rdfs:comment \"The host's transport: where the song is and how fast it goes.\" ;\n";
    t += "        pg:group " + groupUri(edition, "transport") + "\n";
    t += leading < edition.numControls ? "    ] , [\n" : "    ] .\n";
  }
  for (int i = leading; i < edition.numControls; ++i)
    t += controlPortTtl(edition, edition.controls[i], static_cast<int>(controlPortIndex(edition, i))) +
         (i + 1 < edition.numControls ? "    ] , [\n" : "    ] .\n");
  return t;
}

// Needs an edition whose uiUri is not null, and at least one control, as the notification list
// would otherwise be empty.
std::string uiTtl(const Lv2Edition& edition) {
  std::string t = kPrefixes;
  t += "<" + std::string(edition.uiUri) + ">\n    a ui:X11UI ;\n";
  t += "    lv2:requiredFeature ui:parent, ui:idleInterface ;\n";
  // The size is the window's own (its size hints); ui:resize is deprecated.
  t += "    lv2:optionalFeature ui:touch, ui:noUserResize";
  // Both branches finish the optionalFeature statement. Options identify their keys by URID, so
  // the scale factor brings urid:map along.
  t += edition.scalesUi ? ", opts:options, urid:map ;\n    opts:supportedOption ui:scaleFactor ;\n" : " ;\n";
  t += "    lv2:extensionData ui:idleInterface ;\n";
  t += "    ui:portNotification";
  for (int i = 0; i < edition.numControls; ++i) {
    // Ports are named by symbol rather than index, so these have to equal the symbols in the
    // plug-in's description; both come from portSymbol.
    t += std::string(i ? " ,\n        " : " ") + "[ ui:plugin <" + edition.uri + "> ; lv2:symbol " +
         quoted(portSymbol(edition.controls[i])) + " ; ui:protocol ui:floatProtocol ]";
  }
  return t + " .\n";
}

// Numbers come from the preset's place in the list, starting at 1, so inserting one in the middle
// changes the URIs of those after it.
std::string presetUri(const Lv2Edition& edition, int number) {
  return std::string(edition.uri) + ":preset:" + std::to_string(number);
}

// "plug.ttl" gives "plug_presets.ttl", and so does "plug". A name that is nothing but the suffix
// is kept whole.
std::string presetsFileName(const std::string& pluginTtl) {
  const std::string suffix = ".ttl";
  const bool ttl = pluginTtl.size() > suffix.size() &&
                   pluginTtl.compare(pluginTtl.size() - suffix.size(), suffix.size(), suffix) == 0;
  return (ttl ? pluginTtl.substr(0, pluginTtl.size() - suffix.size()) : pluginTtl) + "_presets.ttl";
}

// Declares no prefixes of its own, so it has to follow text that declares rdfs, as manifestTtl's
// does.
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
    // A group of n bytes fills n + 1 digits and '=' pads the rest: the single byte 255 gives
    // "/w==". Bits past the last byte are zero.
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
  // Describes the key under which Lv2Controls saves and restores the program; the presets below
  // store their state under the same one.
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
      // Lv2Controls::restore notes this same float as already seen when the state holds the same
      // value, so a host that sets the port as well does not replace the exact value with a
      // rounded one. Each preset needs a value for every control.
      t += "        pset:value " + turtleFloat(exactPortValueOf(port, presets[p].values[static_cast<size_t>(i)])) +
           "\n    ]";
    }
    // The program itself, for the values no port value carries exactly.
    t += " ;\n    state:state [\n        <" + std::string(kStateProgramKey) + "> \"" + base64(presets[p].state) +
         "\"^^xsd:base64Binary\n    ] .\n";
  }
  return t;
}
