-- Ardour's headless session (tests/common/ardour_export.lua, its path given
-- sixth): a stereo track whose input is held constant, through the plug-in
-- named first (a VST3 class, or the form given seventh: "lv2" by its URI,
-- "vst" for VST 2), with the parameters given next (plain values as Ardour
-- shows them, by index, or INDEX=VALUE), in 4/4 or the meter given eighth
-- (e.g. 6/8) at 120 quarter notes a minute, exported as 32-bit float WAV.
-- Prints the plug-in's identity and parameters, and the session's meter and
-- tempo.
local class, folder, seconds, rate = arg[1], arg[2], tonumber(arg[3]), tonumber(arg[4])
local settings = {}
for entry in string.gmatch(arg[5] or "", "[^,]+") do
  local index, value = string.match(entry, "^(%d+)=(.+)$")
  if index then settings[tonumber(index) + 1] = tonumber(value) else settings[#settings + 1] = tonumber(entry) end
end
dofile(arg[6])
local types = {vst3 = ARDOUR.PluginType.VST3, lv2 = ARDOUR.PluginType.LV2, vst = ARDOUR.PluginType.LXVST}
local form = arg[7] or "vst3"

local s, p = orbivane_session(folder, rate, types[form], class)
local divisions, unit = string.match(arg[8] or "", "^(%d+)/(%d+)$")
if divisions then
  local tm = Temporal.TempoMap.write_copy()
  tm:set_meter(Temporal.Meter(tonumber(divisions), tonumber(unit)), Temporal.timepos_t(0))
  Temporal.TempoMap.update(tm)
end
local map = Temporal.TempoMap.read()
local meter, tempo = map:meter_at(Temporal.timepos_t(0)), map:tempo_at(Temporal.timepos_t(0))
print(string.format("meter: %d/%d | tempo: %g per minute of 1/%d", meter:divisions_per_bar(), meter:note_value(),
                    tempo:note_types_per_minute(), tempo:note_type()))
local plugin = p:to_insert():plugin(0)
print("plugin: " .. plugin:name() .. " | maker: " .. plugin:maker() .. " | parameters: " .. plugin:parameter_count())
for i = 0, plugin:parameter_count() - 1 do
  local _, d = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
  print(string.format("parameter %d: %s | %g .. %g | default %g", i, plugin:parameter_label(i), d[2].lower,
                      d[2].upper, d[2].normal))
end
for i, value in pairs(settings) do ARDOUR.LuaAPI.set_processor_param(p, i - 1, value) end

orbivane_export(s, folder, "ardour", seconds * rate)
print("exported: " .. folder)
close_session()
