-- Ardour's headless session in the meter given (e.g. 6/8), 120 quarter notes a
-- minute, a stereo track whose input is held constant (constant_input.lua)
-- through Orbivane Plus in the form given (LV2, VST3 or VST 2), with the
-- parameters given as INDEX=VALUE in the values Ardour shows, exported as
-- 32-bit float WAV from the session's start.
local form, name, folder, seconds, rate, divisions, unit = arg[1], arg[2], arg[3], tonumber(arg[4]), tonumber(arg[5]),
    tonumber(arg[6]), tonumber(arg[7])
local types = {lv2 = ARDOUR.PluginType.LV2, vst3 = ARDOUR.PluginType.VST3, vst = ARDOUR.PluginType.LXVST}

AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_sample_rate(rate)
AudioEngine:start(false)
local s = create_session(folder .. "/session", "session", rate)
assert(s, "no session")
local tm = Temporal.TempoMap.write_copy()
tm:set_meter(Temporal.Meter(divisions, unit), Temporal.timepos_t(0))
Temporal.TempoMap.update(tm)
local map = Temporal.TempoMap.read()
local meter, tempo = map:meter_at(Temporal.timepos_t(0)), map:tempo_at(Temporal.timepos_t(0))
print(string.format("meter: %d/%d | tempo: %g per minute of 1/%d", meter:divisions_per_bar(), meter:note_value(),
                    tempo:note_types_per_minute(), tempo:note_type()))
local track = s:new_audio_track(2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                true, false):front()
track:add_processor_by_index(ARDOUR.LuaAPI.new_luaproc(s, "Orbivane Test DC"), 0, nil, true)
local p = ARDOUR.LuaAPI.new_plugin(s, name, types[form], "")
assert(not p:isnil(), "Ardour did not find " .. name .. " as " .. form)
track:add_processor_by_index(p, 1, nil, true)
local plugin = p:to_insert():plugin(0)
print("plugin: " .. plugin:name() .. " | parameters: " .. plugin:parameter_count())
for index, value in string.gmatch(arg[8] or "", "(%d+)=([^,]+)") do
  ARDOUR.LuaAPI.set_processor_param(p, tonumber(index), tonumber(value))
end

local export = s:simple_export()
assert(export:set_preset("6f0c2d7e-8b7b-4c59-9a55-0a1e5a3c1f19"), "no float WAV preset")
export:set_folder(folder)
export:set_name("ardour")
export:set_range(0, seconds * rate)
assert(export:check_outputs(), "nothing to export")
assert(export:run_export(), "export failed")
close_session()
