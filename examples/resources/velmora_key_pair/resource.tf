resource "velmora_key_pair" "example" {
  name       = "deploy"
  public_key = "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAID676I50z+1DsGLR0FwSJDQR8bpiQy8qkfkQzi6uZkIj deploy@example.com"
}
