resource "velmora_compute_image_recipe" "haproxy" {
  name = "haproxy"
  base = {
    image_id = "img-debian-12-amd64"
  }
  build_instance = {
    instance_type = "m1.small"
  }
  step = [
    { name = "packages", run_command = "apt-get install -y haproxy", sudo = true },
  ]
}

resource "velmora_compute_image_build" "example" {
  recipe_id = velmora_compute_image_recipe.haproxy.id
  triggers = {
    recipe = "haproxy-1"
  }
}
