-- Ardour's headless session: a stereo track whose input is held constant
-- (constant_input.lua), through the plug-in named first (a VST3 class, or
-- the form given sixth: "lv2" by its URI, "vst" for VST 2), with the
-- parameters given next (plain values as Ardour shows them, by index, or
-- INDEX=VALUE), in 4/4 or the meter given seventh (e.g. 6/8) at 120 quarter
-- notes a minute, exported as 32-bit float WAV. Prints the plug-in's identity
-- and parameters, and the session's meter and tempo.
local class, folder, seconds, rate = arg[1], arg[2], tonumber(arg[3]), tonumber(arg[4])
local settings = {}
for entry in string.gmatch(arg[5] or "", "[^,]+") do
  local index, value = string.match(entry, "^(%d+)=(.+)$")
  if index then settings[tonumber(index) + 1] = tonumber(value) else settings[#settings + 1] = tonumber(entry) end
end
local types = {vst3 = ARDOUR.PluginType.VST3, lv2 = ARDOUR.PluginType.LV2, vst = ARDOUR.PluginType.LXVST}
local form = arg[6] or "vst3"

AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_sample_rate(rate)
AudioEngine:start(false)
local s = create_session(folder .. "/session", "session", rate)
assert(s, "no session")
local divisions, unit = string.match(arg[7] or "", "^(%d+)/(%d+)$")
if divisions then
  local tm = Temporal.TempoMap.write_copy()
  tm:set_meter(Temporal.Meter(tonumber(divisions), tonumber(unit)), Temporal.timepos_t(0))
  Temporal.TempoMap.update(tm)
end
local map = Temporal.TempoMap.read()
local meter, tempo = map:meter_at(Temporal.timepos_t(0)), map:tempo_at(Temporal.timepos_t(0))
print(string.format("meter: %d/%d | tempo: %g per minute of 1/%d", meter:divisions_per_bar(), meter:note_value(),
                    tempo:note_types_per_minute(), tempo:note_type()))
local track = s:new_audio_track(2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                true, false):front()
track:add_processor_by_index(ARDOUR.LuaAPI.new_luaproc(s, "Orbivane Test DC"), 0, nil, true)
local p = ARDOUR.LuaAPI.new_plugin(s, class, types[form], "")
assert(not p:isnil(), "Ardour did not find " .. class .. " (" .. form .. ")")
track:add_processor_by_index(p, 1, nil, true)
local plugin = p:to_insert():plugin(0)
print("plugin: " .. plugin:name() .. " | maker: " .. plugin:maker() .. " | parameters: " .. plugin:parameter_count())
for i = 0, plugin:parameter_count() - 1 do
  local _, d = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
  print(string.format("parameter %d: %s | %g .. %g | default %g", i, plugin:parameter_label(i), d[2].lower,
                      d[2].upper, d[2].normal))
end
for i, value in pairs(settings) do ARDOUR.LuaAPI.set_processor_param(p, i - 1, value) end

local export = s:simple_export()
assert(export:set_preset("6f0c2d7e-8b7b-4c59-9a55-0a1e5a3c1f19"), "no float WAV preset")
export:set_folder(folder)
export:set_name("ardour")
export:set_range(0, seconds * rate)
assert(export:check_outputs(), "nothing to export")
assert(export:run_export(), "export failed")
print("exported: " .. folder)
close_session()
