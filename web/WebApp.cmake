# The page: the game linked with the backend for the browser (SDL2 over the page's canvas,
# WebGL 2, OpenAL over Web Audio), the packed data beside it and the page's own files.

petri_folder_sources(web_backend_srcs engine/backend)
add_library(petri_backend_web STATIC ${web_backend_srcs})
target_include_directories(petri_backend_web PUBLIC ${CMAKE_SOURCE_DIR}/src
  "${PETRI_WEB_SYSROOT}/include/SDL2" "${PETRI_WEB_SYSROOT}/include/freetype2"
  "${PETRI_WEB_SYSROOT}/include/stb")
target_link_libraries(petri_backend_web PUBLIC petri_engine)
target_compile_definitions(petri_backend_web PUBLIC PETRI_HAS_WEB=1)

set(PETRI_WEB_DATA "${CMAKE_BINARY_DIR}/data-root")
add_custom_target(petri_web_data
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${PETRI_WEB_DATA}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PETRI_WEB_DATA}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets "${PETRI_WEB_DATA}/assets"
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/subset-fonts.py ${CMAKE_SOURCE_DIR}/assets
    "${PETRI_WEB_DATA}/assets" "${CMAKE_BINARY_DIR}/fonts-full"
  COMMENT "Gathering the page's data (assets, designs, languages, subset fonts)")

add_executable(petri ${CMAKE_SOURCE_DIR}/src/app/main.cpp ${CMAKE_SOURCE_DIR}/src/app/WebProbe.cpp
  ${CMAKE_SOURCE_DIR}/src/app/WebPageHidden.cpp
  ${CMAKE_SOURCE_DIR}/src/app/WebPageTexts.cpp
  ${CMAKE_SOURCE_DIR}/web/WebCompat.cpp)
set_target_properties(petri PROPERTIES OUTPUT_NAME "petri" SUFFIX ".js")
target_link_libraries(petri PRIVATE petri_app petri_backend_web CLI11::CLI11
  "${PETRI_WEB_SYSROOT}/lib/libSDL2_ttf.a" "${PETRI_WEB_SYSROOT}/lib/libfreetype.a"
  "${PETRI_WEB_SYSROOT}/lib/libSDL2.a")
target_link_options(petri PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sDISABLE_EXCEPTION_CATCHING=0
  "SHELL:--preload-file ${PETRI_WEB_DATA}/assets@/assets"
  "SHELL:--preload-file ${PETRI_WEB_DATA}/fonts-subset/NotoSans-Regular.ttf@/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"
  "SHELL:--preload-file ${PETRI_WEB_DATA}/fonts-subset/NotoSansCJK-Regular.ttc@/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/storage.js" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/audio.js")
set_property(TARGET petri APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/storage.js
  ${CMAKE_SOURCE_DIR}/web/audio.js)
add_dependencies(petri petri_web_data)

# The page and its fuller fonts beside the script.
add_custom_command(TARGET petri POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/page.js ${CMAKE_BINARY_DIR}/page.js
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/fonts-full ${CMAKE_BINARY_DIR}/fonts)

# The page in headless Chromium, driven by touch events: `make web-test` (label web).
enable_testing()
foreach(case library_dish_and_pick_by_touch new_design_survives_reload
    refused_save_is_told_and_nothing_is_stored a_tapped_text_field_takes_the_on_screen_keyboard
    dish_is_drawn_within_its_pixel_budget_and_scaled_up
    canvas_is_drawn_within_its_frame_budget_and_taps_land_where_drawn
    second_tab_is_told_the_data_is_in_use share_copies_the_code_and_import_pastes_it
    a_refused_clipboard_leaves_the_code_selected_and_says_so
    a_saved_run_survives_a_reload_and_plays_on
    a_name_beyond_the_shipped_faces_draws_once_its_face_arrives
    a_refused_paste_says_so_and_the_field_takes_a_paste_by_hand
    a_fuller_face_that_fails_to_come_is_told_and_the_name_is_kept
    sharpness_is_chosen_in_the_settings_and_kept_over_a_reload)
  add_test(NAME web_${case}
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/tests/test_page.py ${CMAKE_BINARY_DIR}
      PageTest.test_${case})
  # One browser at a time: each runs a software-rendered WebGL page.
  set_tests_properties(web_${case} PROPERTIES LABELS web TIMEOUT 600 RUN_SERIAL ON)
endforeach()
