resource "velmora_security_group" "example" {
  name        = "web-servers"
  description = "HTTPS from anywhere, SSH from the office"
}
