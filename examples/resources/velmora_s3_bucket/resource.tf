resource "velmora_s3_bucket" "example" {
  name = "web-assets"
  tags = {
    team = "web"
  }
}
