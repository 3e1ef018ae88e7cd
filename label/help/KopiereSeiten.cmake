# Copies the manual's pages from VON to NACH and removes pages and style
# sheets in NACH that VON no longer has (the pictures are made there anew).
file(GLOB alte ${NACH}/*.html ${NACH}/*.css)
if(alte)
  file(REMOVE ${alte})
endif()
file(GLOB neue ${VON}/*.html ${VON}/*.css)
file(COPY ${neue} DESTINATION ${NACH})
