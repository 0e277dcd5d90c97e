-- Ardour's headless session: a stereo track with a constant input through one
-- plug-in (its format and name given first), one second exported as 32-bit
-- float WAV into the folder given third, then the session closed. Prints
-- "closed" once the close returned.
local format, name, folder = arg[1], arg[2], arg[3]
local formats = {lxvst = ARDOUR.PluginType.LXVST, vst3 = ARDOUR.PluginType.VST3, lv2 = ARDOUR.PluginType.LV2}
local rate = 48000
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_sample_rate(rate)
AudioEngine:start(false)
local s = create_session(folder .. "/session", "session", rate)
assert(s, "no session")
local track = s:new_audio_track(2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                true, false):front()
track:add_processor_by_index(ARDOUR.LuaAPI.new_luaproc(s, "Orbivane Test DC"), 0, nil, true)
local p = ARDOUR.LuaAPI.new_plugin(s, name, formats[format], "")
assert(not p:isnil(), "Ardour did not find " .. name)
track:add_processor_by_index(p, 1, nil, true)
local export = s:simple_export()
assert(export:set_preset("6f0c2d7e-8b7b-4c59-9a55-0a1e5a3c1f19"), "no float WAV preset")
export:set_folder(folder)
export:set_name("close")
export:set_range(0, rate)
assert(export:check_outputs(), "nothing to export")
assert(export:run_export(), "export failed")
print("exported")
close_session()
print("closed")
