resource "velmora_s3_access_key" "example" {
  display_name = "ci-uploads"
}
