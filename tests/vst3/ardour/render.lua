-- Ardour's headless session: a stereo track whose input is held constant
-- (tests/common/ardour_constant_input.lua), through the VST3 form of the class
-- named first, with the parameters given next (plain values as Ardour shows
-- them, by index), exported as 32-bit float WAV. Prints the plug-in's identity and parameters.
local class, folder, seconds, rate = arg[1], arg[2], tonumber(arg[3]), tonumber(arg[4])
local settings = {}
for value in string.gmatch(arg[5] or "", "[^,]+") do settings[#settings + 1] = tonumber(value) end

AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_sample_rate(rate)
AudioEngine:start(false)
local s = create_session(folder .. "/session", "session", rate)
assert(s, "no session")
local track = s:new_audio_track(2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                true, false):front()
track:add_processor_by_index(ARDOUR.LuaAPI.new_luaproc(s, "Orbivane Test DC"), 0, nil, true)
local p = ARDOUR.LuaAPI.new_plugin(s, class, ARDOUR.PluginType.VST3, "")
assert(not p:isnil(), "Ardour did not find " .. class)
track:add_processor_by_index(p, 1, nil, true)
local plugin = p:to_insert():plugin(0)
print("plugin: " .. plugin:name() .. " | maker: " .. plugin:maker() .. " | parameters: " .. plugin:parameter_count())
for i = 0, plugin:parameter_count() - 1 do
  local _, d = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
  print(string.format("parameter %d: %s | %g .. %g | default %g", i, plugin:parameter_label(i), d[2].lower,
                      d[2].upper, d[2].normal))
end
for i, value in ipairs(settings) do ARDOUR.LuaAPI.set_processor_param(p, i - 1, value) end

local export = s:simple_export()
assert(export:set_preset("6f0c2d7e-8b7b-4c59-9a55-0a1e5a3c1f19"), "no float WAV preset")
export:set_folder(folder)
export:set_name("ardour")
export:set_range(0, seconds * rate)
assert(export:check_outputs(), "nothing to export")
assert(export:run_export(), "export failed")
close_session()
